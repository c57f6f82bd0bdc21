// Enemies: scaling at creation, walking, reach and attacks, the search for the nearest crop,
// release of crops that leave the field, the finder's contact target and facing.
#include "enemy_fixture.h"

#include "engine/physics/collider.h"

#include "game/crops/seed.h"

namespace {

using testing_support::EnemyScene;

// Shared base of the plain tests and of the parameterized suites below, which mix in
// WithParamInterface because the gtest fixture already comes through this class. gtest builds a
// new fixture object for each test and each table row, so rows don't share enemies or crops.
class Enemies : public EnemyScene {
protected:
    // Sets position and current health but leaves fullHealth alone. Crops enter the registry in
    // the order of these calls, which decides ties between equally near ones.
    game::Plant& cropAt(engine::Vec3 at, bool planted = true, float health = 10) {
        auto& crop = addCrop(planted);
        crop.setPosition(at);
        auto& p = *crop.getComponent<game::Plant>();
        p.health = health;
        return p;
    }
    // Reads the active flag of the first child's first child, so it depends on the child order in
    // the enemy templates: reordering them there would make this look at another object.
    static bool attacking(const game::Enemy& e) { return e.gameObject().child(0)->child(0)->activeSelf(); }
    // Needs rb to be set, so call it after the enemy has run a frame.
    static engine::Vec2 velocity(const game::Enemy& e) { return e.rb.get()->velocity; }
};

// The damage column rises by 2 for every five seasons: seasons 0 and 4 give 2, 5 and 9 give 4, 10
// gives 6. The last two rows keep terms at 0, and health stays at the base 10 whatever the season.
struct HealthAndDamageGrowWithTheCalendarAtCreationCase {
    int terms, year, season;
    float health; // base 10
    int damage;   // base 2
};
const HealthAndDamageGrowWithTheCalendarAtCreationCase kHealthAndDamageGrowWithTheCalendarAtCreationCases[] =
    {
        {0, 1, 0, 10, 2}, {20, 1, 4, 48, 2}, {50, 3, 5, 210, 4}, {0, 1, 9, 10, 4}, {0, 1, 10, 10, 6},
};
class HealthAndDamageGrowWithTheCalendarAtCreation
    : public Enemies,
      public ::testing::WithParamInterface<HealthAndDamageGrowWithTheCalendarAtCreationCase> {};

TEST_P(HealthAndDamageGrowWithTheCalendarAtCreation, Case) {
    const HealthAndDamageGrowWithTheCalendarAtCreationCase& c = GetParam();
    // The calendar has to be set before the enemy is added, since its values are taken in at
    // creation.
    calendar().terms = c.terms;
    calendar().year = c.year;
    calendar().season = c.season;
    auto& e = addEnemy("enemies/bug", {0, 0, 0});
    t.frame();
    EXPECT_NEAR(e.fullHealth, c.health, 1e-3f) << "terms " << c.terms << ", year " << c.year;
    EXPECT_EQ(e.health, e.fullHealth);
    EXPECT_EQ(e.damage, c.damage) << "season " << c.season;
    EXPECT_NE(e.rb.get(), nullptr);
    // Health scaled again on a later frame would drift away from the expected value within these
    // ten.
    t.frames(10);
    EXPECT_NEAR(e.fullHealth, c.health, 1e-3f) << "scaled once";
}
INSTANTIATE_TEST_SUITE_P(Enemies, HealthAndDamageGrowWithTheCalendarAtCreation,
                         ::testing::ValuesIn(kHealthAndDamageGrowWithTheCalendarAtCreationCases));

// Each enemy gets one row exactly at its reach and one 0.01 beyond it. The positions 3, 3.5 and 4
// are exact in float, so the boundary rows really test that the reach itself still counts as close
// enough.
struct AttackFromTheirReachAndWalkFromBeyondItCase {
    const char* enemy;
    float gap;
    bool attacks;
};
const AttackFromTheirReachAndWalkFromBeyondItCase kAttackFromTheirReachAndWalkFromBeyondItCases[] = {
    {"enemies/bug", 0.5f, true},
    {"enemies/bug", 0.51f, false},
    {"enemies/boss", 1.0f, true},
    {"enemies/boss", 1.01f, false},
};
class AttackFromTheirReachAndWalkFromBeyondIt
    : public Enemies,
      public ::testing::WithParamInterface<AttackFromTheirReachAndWalkFromBeyondItCase> {};

TEST_P(AttackFromTheirReachAndWalkFromBeyondIt, Case) {
    const AttackFromTheirReachAndWalkFromBeyondItCase& c = GetParam();
    auto& crop = cropAt({3, 0, 0});
    auto& e = addEnemy(c.enemy, {3 + c.gap, 0, 0});
    // The target is set by hand, so the outcome of this one frame rests on the gap and not on
    // which crop a search would choose.
    e.target = &crop.gameObject();
    t.frame();
    EXPECT_EQ(attacking(e), c.attacks) << c.enemy << " at " << c.gap;
    // A single frame lands exactly one bite. The expected loss is read from e.damage, so the row
    // holds for the bug and the boss alike.
    EXPECT_FLOAT_EQ(crop.health, c.attacks ? 10 - e.damage : 10) << c.enemy << " at " << c.gap;
    if (c.attacks) {
        EXPECT_EQ(velocity(e).x, 0);
    } else {
        // Enemy and crop share the same y, so the whole speed goes into x, negative because the
        // crop lies to the left.
        EXPECT_NEAR(velocity(e).x, -e.speed, 1e-5f) << "walks straight at the crop";
        EXPECT_EQ(e.gameObject().localScale.x, 1) << "walking left keeps the art's facing";
    }
}
INSTANTIATE_TEST_SUITE_P(Enemies, AttackFromTheirReachAndWalkFromBeyondIt,
                         ::testing::ValuesIn(kAttackFromTheirReachAndWalkFromBeyondItCases));

struct LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamageCase {
    float health;
    bool keeps;
};
const LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamageCase
    kLetGoOfACropThatTheHitLeftWithNoMoreThanTheDamageCases[] = {
        {5, true}, {4, false}}; // damage 2: 3 left keeps it, 2 left lets go
class LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamage
    : public Enemies,
      public ::testing::WithParamInterface<LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamageCase> {};

TEST_P(LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamage, Case) {
    const LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamageCase& c = GetParam();
    auto& crop = cropAt({3, 0, 0}, true, c.health);
    auto& e = addEnemy("enemies/bug", {3.4f, 0, 0});
    e.target = &crop.gameObject();
    // The bite and the decision to let go both fall in this one frame. The crop is still planted
    // afterwards, so a later search could take it again, and the check has to come now.
    t.frame();
    EXPECT_EQ(e.target.get() != nullptr, c.keeps) << c.health;
    // A kept target shows the gap, 3.4 - 3 = 0.4; letting go puts the distance back to the search
    // radius.
    EXPECT_NEAR(e.distance, c.keeps ? 0.4f : game::Enemy::kSearchRadius, 1e-5f) << c.health;
}
INSTANTIATE_TEST_SUITE_P(Enemies, LetGoOfACropThatTheHitLeftWithNoMoreThanTheDamage,
                         ::testing::ValuesIn(kLetGoOfACropThatTheHitLeftWithNoMoreThanTheDamageCases));

TEST_F(Enemies, WithoutCropsTheyGatherAtTheMiddleAndStandStill) {
    std::vector<game::Enemy*> crowd{&addEnemy("enemies/bug", {8, 0, 0}), &addEnemy("enemies/bug", {-7, 3, 0}),
                                    &addEnemy("enemies/boss", {0, -7, 0})};
    addCrop(false); // a carried crop is never a target
    // The longest walk is 8 units, about 8 seconds for a bug at 1 unit a second, which leaves time
    // to settle.
    play(14);
    for (auto* e : crowd) {
        EXPECT_LE(e->gameObject().position().length(), 2.1f);
        EXPECT_NEAR(velocity(*e).length(), 0, 0.05f);
        EXPECT_FALSE(e->haveTarget);
        EXPECT_FALSE(attacking(*e));
    }
}

TEST_F(Enemies, AfterAFewSecondsWithNothingFoundTheyLookOverTheWholeField) {
    // One crop or sown seed far from the middle, beyond every search radius, and nothing that
    // would ever walk past it: after standing idle the enemy goes for it anyway.
    struct Case {
        const char* enemy;
        bool seed;
    } cases[] = {{"enemies/bug", false}, {"enemies/boss", false}, {"enemies/bug", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.enemy) + (c.seed ? " and a seed" : " and a crop"));
        engine::GameObject* far = nullptr;
        if (c.seed) {
            far = spawn("seeds/wheat", {9, -6, 0});
            auto& seed = *far->getComponent<game::Seed>();
            seed.isplant = true;
            // The object must still be a seed when the case ends, because its health is read
            // through the Seed component.
            seed._growTimer = 100;
        } else {
            far = &cropAt({9, -6, 0}).gameObject();
        }
        auto& e = addEnemy(c.enemy, {0, 0, 0});
        // Stops 0.2 s short of the widening, and the next play ends 0.2 s past it, so the two
        // checks bracket the moment. The enemy starts at the middle and has no walk there to delay
        // its idling.
        play(game::Enemy::kWidenAfter - 0.2f);
        EXPECT_EQ(e.target.get(), nullptr) << "the usual search does not reach it";
        EXPECT_LE(e.gameObject().position().length(), game::Enemy::kGatherRadius);
        play(0.4f);
        ASSERT_EQ(e.target.get(), far);
        EXPECT_TRUE(e.haveTarget);
        EXPECT_GT(velocity(e).x, 0) << "walking to it";
        // The target may be eaten and destroyed during the walk, which would leave the raw pointer
        // dangling. The Ref then tests false, and the health counts as 0.
        engine::Ref<> ref(far);
        play(12); // 10.8 units at 1 a second
        float health = !ref     ? 0
                       : c.seed ? far->getComponent<game::Seed>()->health
                                : far->getComponent<game::Plant>()->health;
        EXPECT_LT(health, c.seed ? 5 : 10) << "bitten";
        // All cases share one scene, so the enemy and whatever is left of its target must go, or
        // the next enemy could find the old crop.
        scene().remove(&e.gameObject());
        if (ref) scene().remove(far);
        t.frame();
    }
}

TEST_F(Enemies, AnIdleFieldWithOneFarCropReachesItsOutcome) {
    // The whole field is one crop out of everyone's way; a boss stands in the middle. The boss
    // eats the crop and the match is lost, instead of both standing there for ever.
    auto& crop = cropAt({9, -6, 0}, true, 30);
    engine::Ref<> ref(&crop.gameObject());
    addEnemy("enemies/boss", {0, 0, 0});
    // The time must cover the idle wait, a walk of nearly 10 units to within the boss's reach, and
    // enough bites to use up 30 health.
    play(game::Outcome::kGracePeriod + 20);
    EXPECT_FALSE(ref) << "the crop was eaten";
    EXPECT_TRUE(outcome().isOver);
}

TEST_F(Enemies, ShoveEachOtherButStepOntoTheCropTheyBite) {
    // Two bugs after the same crop from both sides: the first reaches it, the second is held
    // off by the first's body; the crop's own collider stops nobody.
    auto& crop = *spawn("crops/wheat_1", {0, 0, 0})->getComponent<game::Plant>();
    crop.isplant = true;
    // Both bugs start to the right of the crop, 0.4 apart. The small y offset keeps them from
    // being exactly in line.
    auto& a = addEnemy("enemies/bug", {1.5f, 0, 0});
    auto& b = addEnemy("enemies/bug", {1.9f, 0.05f, 0});
    play(3);
    EXPECT_LE(engine::distance(a.gameObject().position(), crop.gameObject().position()), 0.5f);
    // Two bodies of radius 0.2 stand 0.4 apart when they touch; 0.38 allows a little overlap.
    EXPECT_GE(engine::distance(a.gameObject().position(), b.gameObject().position()), 0.38f)
        << "bodies of 0.2";
}

TEST_F(Enemies, TakeTheNearestPlantedCropAndOnlyAStrictlyNearerOneTakesOver) {
    auto& e = addEnemy("enemies/bug", {0, 0, 0});
    auto& a = cropAt({3, 0, 0});
    cropAt({-3, 0, 0}); // just as near, later in the registry
    cropAt({0, 4, 0});
    cropAt({0, 1, 0}, false); // nearest, but carried
    cropAt({0, 5.5f, 0});     // beyond the search radius
    t.frame();
    EXPECT_EQ(e.target.get(), &a.gameObject());
    EXPECT_TRUE(e.haveTarget);
    EXPECT_FLOAT_EQ(e.distance, 3);

    cropAt({-3.5f, 0, 0}); // farther than the current target
    t.frames(2);
    EXPECT_EQ(e.target.get(), &a.gameObject());
    // After three frames the enemy has moved about 0.05 towards the first crop, which is still
    // some 2.95 away, so this one at about 2 is clearly nearer.
    auto& nearer = cropAt({0, -2, 0});
    t.frame();
    EXPECT_EQ(e.target.get(), &nearer.gameObject());
}

// A picked-up crop loses isplant, while a sold one stays planted and gains issell, so each row
// tests one reason for release by itself.
struct DropCropsThatArePickedUpOrSoldCase {
    const char* name;
    bool isplant, issell;
};
const DropCropsThatArePickedUpOrSoldCase kDropCropsThatArePickedUpOrSoldCases[] = {
    {"picked up", false, false}, {"being sold", true, true}};
class DropCropsThatArePickedUpOrSold
    : public Enemies,
      public ::testing::WithParamInterface<DropCropsThatArePickedUpOrSoldCase> {};

TEST_P(DropCropsThatArePickedUpOrSold, Case) {
    const DropCropsThatArePickedUpOrSoldCase& c = GetParam();
    auto& e = addEnemy("enemies/bug", {0, 0, 0});
    auto& crop = cropAt({2.5f, 0, 0});
    t.frame();
    // Without a target to begin with, the checks for a dropped one would pass without testing
    // anything.
    ASSERT_EQ(e.target.get(), &crop.gameObject());
    crop.isplant = c.isplant;
    crop.issell = c.issell;
    t.frame();
    EXPECT_EQ(e.target.get(), nullptr) << c.name;
    EXPECT_FALSE(e.haveTarget) << c.name;
    // The reset matters because a crop must be strictly nearer to take over: with 2.5 left here, a
    // new crop at 4 would be passed over.
    EXPECT_EQ(e.distance, game::Enemy::kSearchRadius) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Enemies, DropCropsThatArePickedUpOrSold,
                         ::testing::ValuesIn(kDropCropsThatArePickedUpOrSoldCases));

TEST_F(Enemies, NeverWalkToACropThatIsBeingSold) {
    // A sold crop the search picks is dropped again in the same frame, so nobody walks to it.
    auto& e = addEnemy("enemies/bug", {0, 0, 0});
    cropAt({2.5f, 0, 0}).issell = true;
    t.frames(3);
    EXPECT_EQ(e.target.get(), nullptr);
    EXPECT_EQ(velocity(e).x, 0);
}

TEST_F(Enemies, TheFinderTargetsWhatItTouchesUntilTheContactEnds) {
    // Something tagged "plant" outside the registry, in the way to the middle of the field.
    auto& thing = scene().create("thing");
    thing.tag = "plant";
    thing.setPosition({4, 0, 0});
    auto& box = thing.addComponent<engine::BoxCollider>();
    box.size = {0.6f, 0.6f};
    box.isTrigger = true;
    auto& e = addEnemy("enemies/bug", {6, 0, 0});
    play(2);
    ASSERT_EQ(e.target.get(), &thing);
    EXPECT_FALSE(e.haveTarget) << "the finder leaves the search state alone";
    EXPECT_LE(engine::distance(e.gameObject().position(), thing.position()), 0.5f);
    EXPECT_TRUE(attacking(e));
    // No frame runs before the next check, so disabling the collider must end the contact, and
    // drop the target, within this call.
    box.setEnabled(false);
    EXPECT_EQ(e.target.get(), nullptr) << "the contact ended";
    // The bug stood at most 0.5 from the thing, at x = 4.5 or less, so 1.2 s of walking brings it
    // to about 3.3.
    play(1.2f);
    EXPECT_LT(e.gameObject().position().x, 3.6f) << "walking on to the middle";
}

TEST_F(Enemies, BiteASownSeedTheyTouch) {
    auto* o = spawn("seeds/wheat", {3, 0, 0});
    auto& seed = *o->getComponent<game::Seed>();
    seed.isplant = true;
    seed._growTimer = 100;
    // A gap of 0.45 is inside the bug's reach of 0.5, so it can bite without walking first.
    auto& e = addEnemy("enemies/bug", {3.45f, 0, 0});
    play(0.2f);
    EXPECT_EQ(e.target.get(), o);
    EXPECT_FLOAT_EQ(seed.health, 3) << "5 less one bite of 2";
    // Bites of 2 take the seed from 5 to 3 to 1, and the third finishes it. It must still exist at
    // the next check, which reads its health directly.
    play(1.0f);
    EXPECT_LE(seed.health, 1) << "the next bite after the seed's grace time";
    engine::Ref<> ref(o);
    play(0.7f);
    EXPECT_FALSE(ref) << "the seed fell";
    EXPECT_EQ(e.target.get(), nullptr);
}

// The sign of the x scale is the facing: 1 looks left, -1 right. The straight-down row starts at
// -1, so a facing that was reset to the default 1 would show up.
struct FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDownCase {
    engine::Vec3 from;
    float scaleBefore, scaleAfter;
};
const FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDownCase
    kFaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDownCases[] = {
        {{-6, 0, 0}, 1, -1}, // walking right mirrors the left-facing art
        {{6, 0, 0}, -1, 1},
        {{0, 6, 0}, -1, -1}, // no sideways step: the facing stays
};
class FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDown
    : public Enemies,
      public ::testing::WithParamInterface<FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDownCase> {};

TEST_P(FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDown, Case) {
    const FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDownCase& c = GetParam();
    auto& e = addEnemy("enemies/bug", c.from);
    e.gameObject().localScale = {c.scaleBefore, 1, 1};
    play(0.5f);
    EXPECT_EQ(e.gameObject().localScale.x, c.scaleAfter) << c.from.x << ", " << c.from.y;
    // With the first half second this makes 6.5 s for a walk of at most 6 units, so the enemy has
    // stopped by then.
    play(6);
    EXPECT_EQ(velocity(e).length(), 0) << "arrived";
    EXPECT_EQ(e.gameObject().localScale.x, c.scaleAfter) << "standing keeps the facing";
}
INSTANTIATE_TEST_SUITE_P(Enemies, FaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDown,
                         ::testing::ValuesIn(kFaceTheWayTheyWalkAndKeepItWhenGoingStraightUpOrDownCases));

TEST_F(Enemies, NeitherSteerNorAttackWhileKnockedBackButKeepSearching) {
    auto& crop = cropAt({3, 0, 0});
    auto& e = addEnemy("enemies/bug", {3.3f, 0, 0});
    t.frame();
    // Puts the enemy by hand into the state of having let go while knocked back. The distance has
    // to be reset with the target, or the crop at 0.3 would not count as strictly nearer.
    e.canMove = false;
    e.target.reset();
    e.distance = game::Enemy::kSearchRadius;
    e.rb.get()->velocity = {0, 2};
    float health = crop.health;
    // The first frame already bit the crop. Clearing the flag keeps the after-effects of that hit
    // from being the reason why no further bite lands.
    crop.isHurt = false;
    t.frame();
    EXPECT_EQ(e.target.get(), &crop.gameObject()) << "the search goes on";
    EXPECT_FLOAT_EQ(velocity(e).y, 2) << "the push carries it";
    // At 2 units a second the push carries the bug out of its 0.5 reach after about 12 frames, so
    // the early frames are the ones in which a bite could have landed.
    t.frames(30);
    EXPECT_FLOAT_EQ(crop.health, health) << "no bite while steering is off";
}

} // namespace

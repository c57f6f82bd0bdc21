// Turrets: the fan of a volley, the cooldown that runs only with a target, bursts, the winter
// factor and marker, targets in order of entry, and the peanut's rings.
#include "combat_fixture.h"

#include "engine/media/animator.h"
#include "engine/media/sprite.h"

#include "game/crops/plant_ground.h"
#include "game/flow/follow_mouse.h"

namespace {

using testing_support::CombatScene;

// Shared by the turret tests below. ready() leaves a turret that fires on the next frame, so a
// test can change one condition and run a single frame to see its effect.
class Turrets : public CombatScene {
protected:
    // A turret at the origin aiming along +x at a still enemy, its cooldown run out.
    game::Shoot& ready(int bullets, float fireAngle) {
        auto& s = turret({0, 0, 0});
        auto& e = standingEnemy({2, 0, 0});
        s.multiBulletNum = bullets;
        s.fireAngle = fireAngle;
        // Target, aim and timer are set by hand, so the shot depends neither on the range contact
        // nor on a cooldown that has to run out first.
        s.enemy = &e.gameObject();
        s.dir = {1, 0};
        s.timer = 0;
        return s;
    }
};

// The angles are degrees from the aim and must be listed in ascending order, since the test sorts
// what it measures before comparing.
struct SpreadAVolleyInAFanAroundTheAimCase {
    int bullets;
    std::vector<float> angles;
};
// With a fire angle of 10, neighbours are 10 degrees apart. Three bullets centre on the aim, but
// even volleys lean to the negative side: two lie at -9 and 1, a mean of -4, and four run from -18
// to 12, a mean of -3.
const SpreadAVolleyInAFanAroundTheAimCase kSpreadAVolleyInAFanAroundTheAimCases[] = {
    {1, {0}}, {2, {-9, 1}}, {3, {-10, 0, 10}}, {4, {-18, -8, 2, 12}}};
class SpreadAVolleyInAFanAroundTheAim
    : public Turrets,
      public ::testing::WithParamInterface<SpreadAVolleyInAFanAroundTheAimCase> {};

TEST_P(SpreadAVolleyInAFanAroundTheAim, Case) {
    const SpreadAVolleyInAFanAroundTheAimCase& c = GetParam();
    ready(c.bullets, 10);
    t.frame();
    std::vector<float> got;
    for (auto* b : flying())
        got.push_back(degrees(b->direction));
    // Sorting leaves the order in which a volley spawns its bullets out of the check.
    std::sort(got.begin(), got.end());
    // A fatal check, because the loop below uses the index of one list in the other.
    ASSERT_EQ(got.size(), c.angles.size()) << c.bullets << " bullets";
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], c.angles[i], 1e-3f) << c.bullets << " bullets, bullet " << i;
}
INSTANTIATE_TEST_SUITE_P(Turrets, SpreadAVolleyInAFanAroundTheAim,
                         ::testing::ValuesIn(kSpreadAVolleyInAFanAroundTheAimCases));

TEST_F(Turrets, CountDownOnlyWithATargetAndFireTheirFirstBurstAfterTheCooldown) {
    auto& s = turret({0, 0, 0});
    play(2);
    EXPECT_FLOAT_EQ(s.timer, s.shootCD) << "no target: the cooldown stands";
    auto& e = standingEnemy({2, 0, 0}); // inside the range: listed by the contact
    EXPECT_EQ(s.enemy.get(), &e.gameObject());
    // The cooldown of 1 s starts with the target: nothing flies after 0.9 s, and the first bullet
    // is out by 1.1 s.
    play(0.9f);
    EXPECT_TRUE(flying().empty());
    play(0.2f);
    ASSERT_EQ(flying().size(), 1u);
    EXPECT_NEAR(flying()[0]->damage, 2, 1e-6f);
    // The bonus is set between two shots and must count for the next one: 2 x (1 + 0.5) = 3. The
    // bullet in flight was made without it, so the check reads the last of the list.
    s.extraDamage = 0.5f;
    play(1.0f);
    EXPECT_NEAR(flying().back()->damage, 3, 1e-6f) << "damage x (1 + extraDamage)";
}

class FireBurstsOfVolleysAndANoVolleyBurstStillRestartsTheCooldown
    : public Turrets,
      public ::testing::WithParamInterface<int> {};

// The timer is back at shootCD in the very frame the burst begins, not when it ends. Three volleys
// go out at about 0, 0.1 and 0.2 s, so 0.35 s covers them all and isFire has dropped again. With
// no volleys nothing flies, yet the cooldown restarts.
TEST_P(FireBurstsOfVolleysAndANoVolleyBurstStillRestartsTheCooldown, Case) {
    int volleys = GetParam();
    auto& s = ready(1, 0);
    s.fireNum = volleys;
    t.frame();
    EXPECT_FLOAT_EQ(s.timer, s.shootCD);
    play(0.35f);
    EXPECT_EQ(static_cast<int>(flying().size()), volleys) << volleys << " volleys, 0.1 s apart";
    EXPECT_FALSE(s.isFire);
}
INSTANTIATE_TEST_SUITE_P(Turrets, FireBurstsOfVolleysAndANoVolleyBurstStillRestartsTheCooldown,
                         ::testing::Values(0, 3));

TEST_F(Turrets, NeverFireFromACropThatIsNotPlanted) {
    auto& s = turret({0, 0, 0}, false);
    // A run-out timer and a target in range leave the unplanted crop as the one thing that holds
    // the fire back.
    s.timer = 0;
    s.enemy = &standingEnemy({2, 0, 0}).gameObject();
    play(2);
    EXPECT_TRUE(flying().empty());
}

// The cooldown is what the timer must hold just after a shot. The colour is compared only where
// the marker shows, so the rows without one leave it empty.
struct SlowOrSpeedUpInWinterAndShowItWithTheirMarkerCase {
    int season;
    float debuff;
    float cooldown; // shootCD 1
    bool marker;
    engine::Color colour;
};
// In seasons 4 and 8 the cooldown is shootCD / (1 - debuff): -0.2 gives 1 / 1.2, about 0.83 s, and
// 0.2 gives 1 / 0.8 = 1.25 s. In seasons 5 and 7 the same debuffs change nothing and the marker
// stays hidden.
const SlowOrSpeedUpInWinterAndShowItWithTheirMarkerCase
    kSlowOrSpeedUpInWinterAndShowItWithTheirMarkerCases[] = {
        {4, -0.2f, 1 / 1.2f, true, {0, 0.6f, 1, 0.7f}},
        {4, 0.2f, 1 / 0.8f, true, {1, 0, 0, 0.7f}},
        {8, 0, 1, true, {1, 1, 1, 0.7f}},
        {5, -0.2f, 1, false, {}},
        {7, 0.2f, 1, false, {}},
};
class SlowOrSpeedUpInWinterAndShowItWithTheirMarker
    : public Turrets,
      public ::testing::WithParamInterface<SlowOrSpeedUpInWinterAndShowItWithTheirMarkerCase> {};

TEST_P(SlowOrSpeedUpInWinterAndShowItWithTheirMarker, Case) {
    const SlowOrSpeedUpInWinterAndShowItWithTheirMarkerCase& c = GetParam();
    auto& s = ready(1, 0);
    calendar().season = c.season;
    s.extraWinterDebuff = c.debuff;
    // One frame does both: the turret fires and reloads its timer with the adjusted cooldown, and
    // the marker is updated.
    t.frame();
    EXPECT_NEAR(s.timer, c.cooldown, 1e-5f) << "season " << c.season << ", " << c.debuff;
    engine::GameObject* marker = s.gameObject().child(game::Shoot::kWinterMarker);
    EXPECT_EQ(marker->activeSelf(), c.marker) << "season " << c.season;
    if (c.marker) {
        EXPECT_EQ(marker->getComponent<engine::Sprite>()->color, c.colour) << c.debuff;
    }
}

// Beside the tint, an arrow tells the change by shape: up while winter speeds the turret up,
// down while it slows it, none when it fires as ever; high contrast makes the marker opaque.
TEST_F(Turrets, TheWinterMarkerShowsAnArrowForTheChangeOfFire) {
    auto& s = ready(1, 0);
    engine::GameObject* marker = s.gameObject().child(game::Shoot::kWinterMarker);
    auto& faster = scene().create("faster", marker);
    auto& slower = scene().create("slower", marker);
    calendar().season = 4;
    const struct {
        float debuff;
        bool faster, slower;
    } cases[] = {{-0.2f, true, false}, {0.2f, false, true}, {0, false, false}};
    // The neutral case comes last on purpose of order: the arrow lit by the case before it has to
    // go out again, not merely stay off.
    for (const auto& c : cases) {
        s.extraWinterDebuff = c.debuff;
        t.frame();
        EXPECT_EQ(faster.activeSelf(), c.faster) << c.debuff;
        EXPECT_EQ(slower.activeSelf(), c.slower) << c.debuff;
    }
    // The setting is picked up while the turret is running: one frame later the alpha is 1 where
    // the cases above expect 0.7.
    t.rt().settings().setInt("highContrast", 1);
    t.frame();
    EXPECT_EQ(marker->getComponent<engine::Sprite>()->color.a, 1);
}
INSTANTIATE_TEST_SUITE_P(Turrets, SlowOrSpeedUpInWinterAndShowItWithTheirMarker,
                         ::testing::ValuesIn(kSlowOrSpeedUpInWinterAndShowItWithTheirMarkerCases));

TEST_F(Turrets, AimAtTheFirstListedEnemyAndMoveOnWhenItIsRemoved) {
    auto& s = turret({0, 0, 0});
    auto& first = standingEnemy({2, 0, 0});
    auto& second = standingEnemy({0, 2, 0});
    t.frame();
    EXPECT_EQ(s.targetList.size(), 2u);
    EXPECT_EQ(s.enemy.get(), &first.gameObject());
    // Removal takes effect at the end of a frame, so the first enemy still exists until then. The
    // turret gets two more frames to switch, and one more for its aim to turn to (0, 2), which
    // makes dir.y 1.
    scene().remove(&first.gameObject());
    t.frame(); // gone at the end of this frame
    t.frames(2);
    EXPECT_EQ(s.enemy.get(), &second.gameObject()) << "within two frames";
    t.frame();
    EXPECT_NEAR(s.dir.y, 1, 1e-5f);
}

TEST_F(Turrets, PeanutsFireOneFullRingPerLevel) {
    auto& s = turret({1, 1, 0});
    s.gameObject().getComponent<game::Plant>()->level = 3;
    auto& anim = *s.gameObject().getComponent<engine::Animator>();
    // Fire() is called directly, without target or cooldown. The first ring exists when the call
    // returns; the others follow with time.
    s.gameObject().getComponent<game::Peanut>()->Fire();
    auto ring = flying();
    ASSERT_EQ(ring.size(), 15u);
    EXPECT_EQ(anim.triggerCount("attack"), 1) << "each ring plays the attack, as a volley does";
    std::vector<engine::Vec2> dirs;
    for (auto* b : ring) {
        dirs.push_back(b->direction);
        EXPECT_EQ(b->across, 99);
        EXPECT_FLOAT_EQ(b->bulletDistance, 8);
        EXPECT_FLOAT_EQ(b->speed, 3);
        EXPECT_FLOAT_EQ(b->damage, 2);
    }
    // A ring of 15 has steps of 360 / 15 = 24 degrees: the last bullet is at -180 + 14 x 24 = 156
    // and the one with index 8 at -180 + 8 x 24 = 12. The first is checked by its x, as -180 and
    // 180 degrees are the same direction.
    EXPECT_NEAR(dirs.front().x, -1, 1e-5f) << "the first at -180 degrees from the right";
    EXPECT_NEAR(degrees(dirs.back()), 156, 1e-3f);
    EXPECT_NEAR(degrees(dirs[8]), 12, 1e-3f);
    play(0.12f);
    EXPECT_EQ(flying().size(), 30u);
    play(0.1f);
    EXPECT_EQ(flying().size(), 45u);
    play(0.3f);
    EXPECT_EQ(flying().size(), 45u) << "three rings for level 3";
    EXPECT_EQ(anim.triggerCount("attack"), 3);
}

} // namespace

namespace {

class RangeRings : public testing_support::CombatScene {
protected:
    // The ring is the turret's child with index 6, so the order of the children matters here.
    engine::Sprite& ring(game::Shoot& s) { return *s.gameObject().child(6)->getComponent<engine::Sprite>(); }
};

TEST_F(RangeRings, ShowTheRangeWhileTheCropIsHoveredOrCarriedAndNotOtherwise) {
    checkCarry = false; // the carry flags are set by hand below
    auto& s = turret({1, 0, 0});
    auto& plot = scene().create("plot");
    // The plot lies 0.2 above the crop, so the position check below can tell a ring centred on the
    // crop from one centred on the plot.
    plot.setPosition({1, 0.2f, 0});
    plot.addComponent<game::PlantGround>().plant = &s.gameObject();
    t.frame();
    EXPECT_FALSE(ring(s).visible) << "nobody looks at it";

    clearing()._ground = &plot;
    t.frame();
    EXPECT_TRUE(ring(s).visible) << "hovered on its plot";
    // The size is a diameter: twice the range of 3.
    EXPECT_EQ(ring(s).size, (engine::Vec2{6, 6})) << "a range of 3";
    EXPECT_EQ(ring(s).gameObject().position(), s.gameObject().position());

    // With no plot hovered, the carry flag alone has to bring the ring up, and clearing it has to
    // hide the ring again.
    clearing()._ground = nullptr;
    s.gameObject().getComponent<game::Plant>()->isplant = false;
    s.gameObject().getComponent<game::FollowMouse>()->isCarried = true;
    t.frame();
    EXPECT_TRUE(ring(s).visible) << "carried";
    s.gameObject().getComponent<game::FollowMouse>()->isCarried = false;
    t.frame();
    EXPECT_FALSE(ring(s).visible);
}

TEST_F(RangeRings, ShowTheMergedCropsRangeWhereACarriedCropWouldMerge) {
    checkCarry = false;
    auto& standing = turret({1, 0, 0});
    auto& plot = scene().create("plot");
    plot.setPosition({1, 0.2f, 0});
    plot.addComponent<game::PlantGround>().plant = &standing.gameObject();
    plot.tag = "plantGround";
    // The carried crop stays at (-2, 0, 0), away from the plot, so a ring at the plot's stand
    // position must have been moved there by the preview.
    auto& carried = turret({-2, 0, 0}, false);
    carried.gameObject().getComponent<game::FollowMouse>()->isCarried = true;
    clearing()._ground = &plot;
    t.frames(2); // the preview appears over the plot, then the ring follows it
    ASSERT_TRUE(ring(carried).visible);
    // Again the diameter, 2 x 4.5 = 9. The crop's own range of 3 would give 6.
    EXPECT_EQ(ring(carried).size, (engine::Vec2{9, 9})) << "the level-2 crop's range of 4.5";
    EXPECT_EQ(ring(carried).gameObject().position(), game::PlantGround::standPosition(plot));
}

} // namespace

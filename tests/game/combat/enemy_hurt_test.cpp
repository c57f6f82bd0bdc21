// Enemy damage: the popup of every hit, the flash and knockback of a living enemy, death at 0
// health and the kill counters and achievements it drives.
#include "combat_fixture.h"

#include "engine/media/sprite.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"

#include "game/combat/damage_number.h"

namespace {

using testing_support::CombatScene;

// Each test puts a motionless enemy in the scene, calls Hurt with a direction, a push strength, a
// damage and a colour, and then reads what changed on the enemy, its popups, the spawner and the
// kill counters. Some effects are checked before any frame runs, such as the flash, the push and
// the counters. The timed ones, such as the popup's return, the end of the knockback and the
// removal, are checked after play() has advanced the scene. Popups are found by walking the scene,
// so one that went back to its pool no longer counts.
class EnemyHurt : public CombatScene {
protected:
    static constexpr engine::Color kRed{1, 0, 0, 1};
    // Reads the flash from the sprite of the enemy's first child, so the enemy templates used here
    // must have that child.
    static float flash(const game::Enemy& e) {
        return e.gameObject().child(0)->getComponent<engine::Sprite>()->getFloat("_FlashAmount");
    }
    // The popups handed out so far, newest last.
    std::vector<engine::GameObject*> popups() {
        std::vector<engine::GameObject*> out;
        // Without this group the list is simply empty. Returned popups stay in the group as
        // inactive children, hence the activeSelf test.
        if (engine::GameObject* group = scene().find("Canvas/numberPool"))
            for (auto* p : group->children())
                if (p->activeSelf()) out.push_back(p);
        return out;
    }
};

// The text has one decimal: 3.14 shows as "3.1" and 0.04 as "0.0", so even a tiny hit gets a
// popup.
struct ShowsTheFullDamageOfEveryHitInTheBulletsColourCase {
    float damage;
    const char* shown;
};
const ShowsTheFullDamageOfEveryHitInTheBulletsColourCase
    kShowsTheFullDamageOfEveryHitInTheBulletsColourCases[] = {
        {12, "12.0"}, {0.04f, "0.0"}, {3.14f, "3.1"}, {250, "250.0"}};
class ShowsTheFullDamageOfEveryHitInTheBulletsColour
    : public EnemyHurt,
      public ::testing::WithParamInterface<ShowsTheFullDamageOfEveryHitInTheBulletsColourCase> {};

TEST_P(ShowsTheFullDamageOfEveryHitInTheBulletsColour, Case) {
    const ShowsTheFullDamageOfEveryHitInTheBulletsColourCase& c = GetParam();
    // With 5 health, the hits of 12 and 250 kill, yet the popup must show the whole damage and not
    // the 5 that was left.
    auto& e = standingEnemy({0, 0, 0}, 5);
    e.Hurt({1, 0, 0}, 1, c.damage, kRed);
    auto shown = popups();
    ASSERT_EQ(shown.size(), 1u) << c.damage;
    EXPECT_EQ(shown[0]->getComponent<engine::Text>()->text, c.shown);
    EXPECT_EQ(shown[0]->getComponent<engine::Text>()->color, kRed);
    // The popup may appear a little off the enemy's position, but by less than 0.29.
    EXPECT_LT(engine::distance(shown[0]->position(), e.gameObject().position()), 0.29f);
    play(0.3f);
    EXPECT_NEAR(shown[0]->localScale.x, game::DamageNumber::kScale, 1e-4f) << "grown";
}
INSTANTIATE_TEST_SUITE_P(EnemyHurt, ShowsTheFullDamageOfEveryHitInTheBulletsColour,
                         ::testing::ValuesIn(kShowsTheFullDamageOfEveryHitInTheBulletsColourCases));

TEST_F(EnemyHurt, PopupsGoBackAfterTheirShowOrAfterOneAndAHalfSecondsWhenTheEnemyWentFirst) {
    auto& living = standingEnemy({0, 0, 0}, 100);
    living.Hurt({1, 0, 0}, 0, 1, kRed);
    play(1.15f);
    EXPECT_TRUE(popups().empty()) << "back after its 1.1 s show";

    // The enemy dies at once and is removed after a second, before the 1.1 s show can finish, so
    // the popup's return has to come from the 1.5 s limit: still out at 1.3 s, back by 1.6 s.
    auto& dying = standingEnemy({1, 0, 0}, 1);
    dying.Hurt({1, 0, 0}, 0, 1, kRed);
    ASSERT_EQ(popups().size(), 1u);
    play(1.3f);
    EXPECT_EQ(popups().size(), 1u) << "the show ended with the enemy; the popup waits";
    play(0.3f);
    EXPECT_TRUE(popups().empty()) << "back 1.5 s after it was handed out";
}

// The hits of a burst on one enemy add up in one rising number, not a pile of popups at the
// same spot; a later burst starts a number of its own, and each enemy keeps its own.
TEST_F(EnemyHurt, ABurstOnOneEnemyAddsUpInOneNumber) {
    constexpr engine::Color kBlue{0, 0, 1, 1};
    auto& boss = standingEnemy({0, 0, 0}, 1000);
    auto& other = standingEnemy({3, 0, 0}, 1000);
    // The boss is hit at 0, 0.1 and 0.2 s, which makes 2 + 2.5 + 3 = 7.5. The other enemy's hit
    // falls in between and must neither join that sum nor end it.
    boss.Hurt({1, 0, 0}, 0, 2, kRed);
    play(0.1f);
    boss.Hurt({1, 0, 0}, 0, 2.5f, kRed);
    other.Hurt({1, 0, 0}, 0, 1, kRed);
    play(0.1f);
    boss.Hurt({1, 0, 0}, 0, 3, kBlue);
    auto shown = popups();
    ASSERT_EQ(shown.size(), 2u) << "one number for each enemy";
    auto textOf = [](engine::GameObject* p) { return p->getComponent<engine::Text>(); };
    EXPECT_EQ(textOf(shown[0])->text, "7.5") << "the burst's hits, added up";
    EXPECT_EQ(textOf(shown[0])->color, kBlue) << "coloured by the latest hit";
    EXPECT_EQ(textOf(shown[1])->text, "1.0");
    EXPECT_FLOAT_EQ(boss.health, 992.5f) << "every hit counts";

    play(0.2f); // past the burst
    // This hit comes 0.4 s after the first and 0.2 s after the latest. The old number is still on
    // show, so the new one is third in the list.
    boss.Hurt({1, 0, 0}, 0, 4, kRed);
    shown = popups();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(textOf(shown[2])->text, "4.0") << "a new burst, a new number";
    EXPECT_EQ(textOf(shown[0])->text, "7.5") << "the last one keeps its sum as it fades";
}

TEST_F(EnemyHurt, ShowsNoPopupWhileThePlayerHasDamageNumbersOff) {
    t.rt().settings().setInt("damageNumbers", 0);
    auto& e = standingEnemy({0, 0, 0}, 10);
    e.Hurt({1, 0, 0}, 1, 4, kRed);
    EXPECT_TRUE(popups().empty());
    EXPECT_FLOAT_EQ(e.health, 6) << "the hit itself counts";
}

// Velocity is direction times strength: the bug gets the full 10, while the boss gets 0.8, or 8%
// of it. A zero direction gives no push and leaves canMove true.
struct PushesBossesByAFractionAndNotAtAllWithoutADirectionCase {
    const char* kind;
    engine::Vec3 dir;
    engine::Vec2 velocity;
    bool pushed;
};
const PushesBossesByAFractionAndNotAtAllWithoutADirectionCase
    kPushesBossesByAFractionAndNotAtAllWithoutADirectionCases[] = {
        {"enemies/bug", {0, 1, 0}, {0, 10}, true},
        {"enemies/boss", {1, 0, 0}, {0.8f, 0}, true},
        {"enemies/bug", {0, 0, 0}, {0, 0}, false},
};
class PushesBossesByAFractionAndNotAtAllWithoutADirection
    : public EnemyHurt,
      public ::testing::WithParamInterface<PushesBossesByAFractionAndNotAtAllWithoutADirectionCase> {};

TEST_P(PushesBossesByAFractionAndNotAtAllWithoutADirection, Case) {
    const PushesBossesByAFractionAndNotAtAllWithoutADirectionCase& c = GetParam();
    auto& e = standingEnemy({0, 0, 0}, 50, c.kind);
    e.Hurt(c.dir, 10, 1, kRed);
    // Read before any frame runs, so this is the speed as Hurt set it.
    EXPECT_NEAR(e.rb->velocity.x, c.velocity.x, 1e-5f) << c.kind;
    EXPECT_NEAR(e.rb->velocity.y, c.velocity.y, 1e-5f) << c.kind;
    EXPECT_EQ(e.canMove, !c.pushed) << c.kind;
    EXPECT_FLOAT_EQ(flash(e), 0.8f) << "every living enemy flashes";
    EXPECT_EQ(popups().size(), 1u);
    play(0.2f);
    EXPECT_FLOAT_EQ(flash(e), 0);
}
INSTANTIATE_TEST_SUITE_P(EnemyHurt, PushesBossesByAFractionAndNotAtAllWithoutADirection,
                         ::testing::ValuesIn(kPushesBossesByAFractionAndNotAtAllWithoutADirectionCases));

TEST_F(EnemyHurt, SteersAgainThreeTenthsOfASecondAfterTheFirstOfTwoHits) {
    auto& e = standingEnemy({0, 0, 0}, 50);
    e.Hurt({1, 0, 0}, 1, 1, kRed);
    play(0.2f);
    // The second hit, at 0.2 s, does not extend the first knockback: the enemy is still held at
    // 0.25 s but steers at 0.35 s, whereas 0.3 s counted from this hit would last until 0.5 s.
    e.Hurt({1, 0, 0}, 1, 1, kRed);
    play(0.05f);
    EXPECT_FALSE(e.canMove);
    play(0.1f);
    EXPECT_TRUE(e.canMove) << "the first knockback ended";
}

TEST_F(EnemyHurt, DiesAtExactlyNoHealthLeftAndIsRemovedASecondLater) {
    auto& spawner = addSpawner();
    spawner.enemyNum = 3;
    auto& e = standingEnemy({0, 0, 0}, 5);
    // Damage equal to the health, 5 - 5 = 0, already kills. The push strength of 3 is there to
    // show that a killing hit ignores it.
    e.Hurt({1, 0, 0}, 3, 5, kRed);
    EXPECT_TRUE(e.isDeath);
    EXPECT_EQ(steam().killNum, 1);
    EXPECT_EQ(spawner.enemyNum, 2) << "at once";
    EXPECT_FALSE(e.gameObject().getComponent<engine::Collider>()->enabled);
    EXPECT_EQ(e.rb->constraints, engine::RigidBodyConstraints::FreezeAll);
    EXPECT_FLOAT_EQ(flash(e), 0) << "a killing hit does not flash";
    EXPECT_TRUE(e.canMove) << "nor push";
    EXPECT_EQ(popups().size(), 1u);

    e.Hurt({1, 0, 0}, 3, 2, kRed); // hit again while it fades
    EXPECT_EQ(steam().killNum, 1) << "an enemy dies once";
    EXPECT_EQ(spawner.enemyNum, 2);
    // Despite its name, this reference tests true while the enemy exists and false once it is
    // destroyed. After the removal only it may be read, since e then dangles.
    engine::Ref<> gone(&e.gameObject());
    play(0.95f);
    EXPECT_TRUE(gone);
    play(0.1f);
    EXPECT_FALSE(gone);
}

// The request belongs to the kill that reaches 1000: 998 and 1000 earlier kills give none, 999
// gives one. A boss kill adds its own unless isNianshou was already set, so a boss as the 1000th
// kill makes two.
struct KillsCountTowardsTheirAchievementsOnceCase {
    int killsBefore;
    const char* kind;
    bool nianshouBefore;
    std::size_t requests;
};
const KillsCountTowardsTheirAchievementsOnceCase kKillsCountTowardsTheirAchievementsOnceCases[] = {
    {998, "enemies/bug", false, 0}, {999, "enemies/bug", false, 1}, {1000, "enemies/bug", false, 0},
    {0, "enemies/boss", false, 1},  {0, "enemies/boss", true, 0},   {999, "enemies/boss", false, 2},
};
class KillsCountTowardsTheirAchievementsOnce
    : public EnemyHurt,
      public ::testing::WithParamInterface<KillsCountTowardsTheirAchievementsOnceCase> {};

TEST_P(KillsCountTowardsTheirAchievementsOnce, Case) {
    const KillsCountTowardsTheirAchievementsOnceCase& c = GetParam();
    // Offline, every request becomes one log line, so the line count is the request count.
    goOffline();
    steam().killNum = c.killsBefore;
    steam().isNianshou = c.nianshouBefore;
    auto& e = standingEnemy({0, 0, 0}, 1, c.kind);
    // The capture starts after the setup, so only lines logged from the killing hit onwards are
    // counted.
    testing_support::LogCapture log;
    e.Hurt({0, 0, 0}, 0, 1, kRed);
    EXPECT_EQ(log.lines.size(), c.requests) << c.kind << " after " << c.killsBefore << " kills";
    EXPECT_EQ(steam().killNum, c.killsBefore + 1);
    // The flag goes up even though the request was dropped, and a flag that was already set stays
    // set. The std::string makes this compare text rather than pointers.
    EXPECT_EQ(steam().isNianshou, c.nianshouBefore || std::string(c.kind) == "enemies/boss");
}
INSTANTIATE_TEST_SUITE_P(EnemyHurt, KillsCountTowardsTheirAchievementsOnce,
                         ::testing::ValuesIn(kKillsCountTowardsTheirAchievementsOnceCases));

} // namespace

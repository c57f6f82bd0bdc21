// The enemy spawner: start delay, intervals, the live-enemy limit, boss waves, the end flag
// and where enemies appear.
#include "enemy_fixture.h"

#include "engine/ui/group.h"

#include <cmath>

namespace {

using testing_support::EnemyScene;

class Spawner : public EnemyScene {};

TEST_F(Spawner, NothingBeforeTwentySecondsThenTheFirstEnemyAtOnce) {
    auto& spawner = addSpawner();
    addCrop(true); // keeps the match from ending at 40 s
    t.frame();
    spawner.matchTime = 19.98f;
    t.frame();
    EXPECT_LT(spawner.matchTime, 20);
    EXPECT_EQ(enemies().size(), 0u);
    t.frame();
    EXPECT_GE(spawner.matchTime, 20);
    EXPECT_EQ(enemies().size(), 1u) << "the first frame at 20 s spawns";
    EXPECT_EQ(spawner.enemyNum, 1);
    EXPECT_EQ(spawner._enemy.get(), &enemies().front()->gameObject());
}

struct IntervalsShrinkWithPlayTimeDownToAFloorCase {
    float timerMin, playTime;
    float low, high;
};
const IntervalsShrinkWithPlayTimeDownToAFloorCase kIntervalsShrinkWithPlayTimeDownToAFloorCases[] = {
    {5, 20, 4.92f, 9.84f},
    {5, 1000, 1.0f, 2.0f},
    {5, 1300, 0.2f, 0.2f},
    {0.1f, 20, 0.2f, 0.2f},
};
class IntervalsShrinkWithPlayTimeDownToAFloor
    : public Spawner,
      public ::testing::WithParamInterface<IntervalsShrinkWithPlayTimeDownToAFloorCase> {};

TEST_P(IntervalsShrinkWithPlayTimeDownToAFloor, Case) {
    const IntervalsShrinkWithPlayTimeDownToAFloorCase& c = GetParam();
    // The interval after a spawn at play time g is random in [v, 2v], v = timerMin - 0.004 g,
    // or 0.2 s once v is no more than 0.2.
    auto& spawner = addSpawner();
    addCrop(true);
    spawner.timerMin = c.timerMin;
    spawner.matchTime = c.playTime - 1.0f / 60;
    t.frame();
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_GE(spawner.timer, c.low - 1e-3f) << c.timerMin << " at " << c.playTime;
    EXPECT_LE(spawner.timer, c.high + 1e-3f) << c.timerMin << " at " << c.playTime;
}
INSTANTIATE_TEST_SUITE_P(Spawner, IntervalsShrinkWithPlayTimeDownToAFloor,
                         ::testing::ValuesIn(kIntervalsShrinkWithPlayTimeDownToAFloorCases));

TEST_F(Spawner, AnIntervalAtTheFloorIsTheFloorAndTheNextEnemyComesWhenItRunsOut) {
    // v exactly at the floor is not "greater": the interval is the floor, not a draw.
    auto& spawner = addSpawner();
    addCrop(true);
    // Play time g where 0.004 g rounds to 0.2 exactly; 0.4 - 0.2 is then exact too.
    const float dt = 1.0f / 60;
    float g = 49.9f, start = 0;
    for (; g < 50.1f; g = std::nextafter(g, 100.0f)) {
        start = g - dt;
        if (start + dt == g && 0.004f * g == 0.2f) break;
    }
    float timerMin = 0.4f;
    ASSERT_EQ(timerMin - 0.004f * g, 0.2f);
    spawner.timerMin = timerMin;
    spawner.matchTime = start;
    t.frame();
    ASSERT_EQ(spawner.matchTime, g);
    EXPECT_EQ(spawner.timer, 0.2f);

    // The countdown runs out, and the next enemy follows in that very frame.
    spawner.timer = 0.06f;
    t.frames(3);
    EXPECT_EQ(enemies().size(), 1u);
    t.frame();
    EXPECT_EQ(enemies().size(), 2u);
}

TEST_F(Spawner, MoreThanAHundredCountedEnemiesHoldBackTheNext) {
    auto& spawner = addSpawner();
    addCrop(true);
    spawner.matchTime = 25;
    spawner.enemyNum = 100;
    t.frame();
    EXPECT_EQ(spawner.enemyNum, 101) << "100 still spawns";
    EXPECT_EQ(enemies().size(), 1u);
    spawner.timer = 0;
    t.frames(5);
    EXPECT_EQ(enemies().size(), 1u) << "101 holds back";
    EXPECT_EQ(spawner.timer, 0) << "the spawn waits at 0";
    spawner.enemyNum = 100; // an enemy died
    t.frame();
    EXPECT_EQ(enemies().size(), 2u);
}

struct BossWavesOnTermNineteenWithOneBossPerYearCase {
    int terms, year;
};
const BossWavesOnTermNineteenWithOneBossPerYearCase kBossWavesOnTermNineteenWithOneBossPerYearCases[] = {
    {19, 1}, {43, 2}, {67, 3}};
class BossWavesOnTermNineteenWithOneBossPerYear
    : public Spawner,
      public ::testing::WithParamInterface<BossWavesOnTermNineteenWithOneBossPerYearCase> {};

TEST_P(BossWavesOnTermNineteenWithOneBossPerYear, Case) {
    const BossWavesOnTermNineteenWithOneBossPerYearCase& c = GetParam();
    auto& spawner = addSpawner();
    addCrop(true);
    calendar().terms = c.terms;
    calendar().year = c.year;
    spawner.matchTime = 25;
    t.frame();
    EXPECT_EQ(count(true), static_cast<std::size_t>(c.year)) << "term " << c.terms;
    EXPECT_EQ(count(false), 0u);
    EXPECT_EQ(spawner._boss.size(), static_cast<std::size_t>(c.year));
    EXPECT_EQ(spawner.enemyNum, 1) << "a whole wave counts once";
    EXPECT_FALSE(spawner.isEnd);

    // Nothing spawns while a boss stands, however long the countdown waits.
    spawner.timer = 0.01f;
    calendar().terms = c.terms + 1;
    t.frames(30);
    EXPECT_EQ(count(false), 0u);
    EXPECT_EQ(spawner.timer, 0);

    // All bosses go in one frame; the frame after, the list is empty and spawning resumes.
    for (auto& boss : spawner._boss)
        scene().remove(boss.get());
    t.frames(2);
    EXPECT_TRUE(spawner._boss.empty());
    EXPECT_EQ(count(false), 1u) << "the waiting spawn follows at once";
}
INSTANTIATE_TEST_SUITE_P(Spawner, BossWavesOnTermNineteenWithOneBossPerYear,
                         ::testing::ValuesIn(kBossWavesOnTermNineteenWithOneBossPerYearCases));

TEST_F(Spawner, AWaveGoneWhileTheTermLastsIsFollowedByAnotherOfTheSameSize) {
    auto& spawner = addSpawner();
    addCrop(true);
    calendar().terms = 19;
    calendar().year = 2;
    spawner.matchTime = 25;
    t.frame();
    for (auto& boss : spawner._boss)
        scene().remove(boss.get());
    spawner.timer = 0;
    t.frames(2);
    EXPECT_EQ(count(true), 2u) << "a new wave of two";
    EXPECT_EQ(spawner.enemyNum, 2);
}

class AWaveFromTheFifthYearOnEndsTheMatchAndItWinsOnceItIsGone : public Spawner,
                                                                 public ::testing::WithParamInterface<int> {};

TEST_P(AWaveFromTheFifthYearOnEndsTheMatchAndItWinsOnceItIsGone, Case) {
    int year = GetParam();
    // Year 6: the fifth year's wave term passed while a year-4 boss still stood (spawning waits
    // for it), so the next wave, a year later, is the one that ends the match.
    t.rt().settings().setInt("winNum", 0);
    auto& spawner = addSpawner();
    addCrop(true);
    calendar().terms = 19 + 24 * (year - 1);
    calendar().year = year;
    spawner.matchTime = 25;
    t.frame();
    EXPECT_EQ(count(true), static_cast<std::size_t>(year));
    EXPECT_EQ(spawner.isEnd, year >= 5) << "year " << year;
    t.frame();
    EXPECT_FALSE(outcome().isOver) << "no win while the bosses stand";
    for (auto& boss : spawner._boss)
        scene().remove(boss.get());
    t.frames(3); // gone, dropped from the list, seen by the hand
    EXPECT_EQ(outcome().isOver, year >= 5);
    EXPECT_EQ(object("Canvas/winMenu").getComponent<engine::Group>()->blocksRaycasts, year >= 5);
    EXPECT_EQ(t.rt().settings().getInt("winNum"), year >= 5 ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Spawner, AWaveFromTheFifthYearOnEndsTheMatchAndItWinsOnceItIsGone,
                         ::testing::Values(4, 5, 6));

TEST_F(Spawner, TheLastWaveGoneWithinItsOwnTermWinsAndIsNotReplaced) {
    // The bosses fall while term 19 of year 5 still lasts and the next spawn is already due:
    // the match is won, and no second last wave comes.
    auto& spawner = addSpawner();
    addCrop(true);
    calendar().terms = 19 + 24 * 4;
    calendar().year = 5;
    spawner.matchTime = 25;
    t.frame();
    ASSERT_EQ(count(true), 5u);
    for (auto& boss : spawner._boss)
        scene().remove(boss.get());
    spawner.timer = 0;
    t.frames(3);
    EXPECT_EQ(count(true), 0u) << "no new wave";
    EXPECT_TRUE(outcome().isOver);
    EXPECT_TRUE(object("Canvas/winMenu").getComponent<engine::Group>()->blocksRaycasts);
}

TEST_F(Spawner, NothingSpawnsOnceTheMatchIsOver) {
    auto& spawner = addSpawner();
    addCrop(true);
    calendar().terms = 19;
    calendar().year = 1;
    spawner.matchTime = 25;
    outcome().isOver = true;
    t.frames(30);
    EXPECT_EQ(enemies().size(), 0u);
    EXPECT_EQ(spawner.enemyNum, 0);
}

TEST_F(Spawner, EnemiesAppearJustBeyondTheFourEdgesOfTheView) {
    auto& spawner = addSpawner();
    addCrop(true);
    spawner.matchTime = 25;
    const float h = 5.4f; // the fixture camera's half-height
    int sides[4] = {};
    for (int i = 0; i < 200; ++i) {
        spawner.timer = 0;
        spawner.enemyNum = 0;
        t.frame();
        engine::GameObject* copy = spawner._enemy.get();
        ASSERT_NE(copy, nullptr);
        engine::Vec3 p = copy->position();
        if (std::abs(std::abs(p.x) - (h + 8)) < 1e-4f) {
            EXPECT_EQ(p.y, std::floor(p.y));
            EXPECT_GE(p.y, -5);
            EXPECT_LE(p.y, 4);
            ++sides[p.x > 0 ? 0 : 1];
        } else {
            EXPECT_NEAR(std::abs(p.y), h + 1, 1e-4f) << p.x << ", " << p.y;
            EXPECT_EQ(p.x, std::floor(p.x));
            EXPECT_GE(p.x, -15);
            EXPECT_LE(p.x, 14);
            ++sides[p.y > 0 ? 2 : 3];
        }
        scene().remove(copy);
    }
    for (int side : sides)
        EXPECT_GT(side, 20) << "every side is used";
}

} // namespace

// Bullets: pierce, the end of the range, and one return to the pool per flight.
#include "combat_fixture.h"

#include "engine/media/sprite.h"

namespace {

using testing_support::CombatScene;

class Bullets : public CombatScene {};

class HurtOneEnemyMoreThanTheirPierceCountThenVanish : public Bullets,
                                                       public ::testing::WithParamInterface<int> {};

TEST_P(HurtOneEnemyMoreThanTheirPierceCountThenVanish, Case) {
    int across = GetParam();
    std::vector<game::Enemy*> row;
    for (int i = 1; i <= 4; ++i)
        row.push_back(&standingEnemy({static_cast<float>(i), 0, 0}));
    auto& b = fire("bullets/pellet", {0, 0, 0}, {1, 0}, across, 10);
    play(1.5f);
    int hurt = 0;
    for (auto* e : row)
        hurt += e->health < 100;
    EXPECT_EQ(hurt, across + 1) << "pierce " << across;
    EXPECT_FALSE(b.gameObject().activeSelf()) << "back in the pool after its last hit";
    EXPECT_EQ(b.gameObject().localScale, b.startScale) << "restored at its return";
}
INSTANTIATE_TEST_SUITE_P(Bullets, HurtOneEnemyMoreThanTheirPierceCountThenVanish, ::testing::Values(0, 2));

TEST_F(Bullets, VanishOnlyBeyondTheirRangeAndWithoutASpriteGoBackAfterTheVanishTime) {
    auto& b = fire("bullets/bare", {0, 0, 0}, {1, 0}, 0, 2, 0);
    b.gameObject().setPosition({2, 0, 0});
    t.frames(3);
    EXPECT_FALSE(b.isDestroy) << "exactly at its range it flies on";
    b.gameObject().setPosition({2.01f, 0, 0});
    t.frame();
    EXPECT_TRUE(b.isDestroy);
    play(0.3f);
    EXPECT_TRUE(b.gameObject().activeSelf());
    play(0.1f);
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(pool().objectPool["bare"].size(), 1u);
}

TEST_F(Bullets, GoBackOncePerFlightAndAStaleReturnNeverTakesBackTheNextFlight) {
    // Asked to vanish at its range and again by a last hit: queued once.
    auto& e = standingEnemy({2.4f, 0, 0});
    auto& b = fire("bullets/pellet", {0, 0, 0}, {1, 0}, 0, 2);
    play(1.0f);
    EXPECT_LT(e.health, 100) << "it hit the enemy while fading";
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(pool().objectPool["pellet"].size(), 1u);
    play(0.5f);
    EXPECT_EQ(pool().objectPool["pellet"].size(), 1u) << "queued once";

    // A return is scheduled, the bullet is taken back early and handed out again: the scheduled
    // return belongs to the old flight and leaves the new one alone.
    auto& again = fire("bullets/pellet", {-5, 3, 0}, {0, 1}, 0, 0.1f, 1);
    ASSERT_EQ(&again, &b);
    play(0.2f);
    ASSERT_TRUE(b.isDestroy);
    b.recycle();
    auto& third = fire("bullets/pellet", {-5, -3, 0}, {0, -1}, 0, 50, 1);
    ASSERT_EQ(&third, &b);
    play(0.5f);
    EXPECT_TRUE(b.gameObject().activeSelf()) << "the stale return did not take it back";
    EXPECT_TRUE(pool().objectPool["pellet"].empty());
    auto* sprite = b.gameObject().getComponent<engine::Sprite>();
    EXPECT_FLOAT_EQ(sprite->color.a, 1) << "the old flight's fade does not carry over";
}

} // namespace

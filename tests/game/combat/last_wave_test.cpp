// The last year on the shipped game scene: a field of level-3 turrets beats the year-5 boss
// wave, the win panel shows and the won-match counter goes up once.
#include "support/late_field.h"
#include "support/shipped_scenes.h"

#include "engine/content/instantiate.h"
#include "engine/media/animator.h"
#include "engine/ui/group.h"

#include "game/achievements/steam_ctrl.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant_ctrl.h"
#include "game/enemies/enemy.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/match/match.h"

#include <map>

namespace {

using testing_support::ShippedScenes;

class LastWave : public ShippedScenes {};

TEST_F(LastWave, AFieldOfLevelThreeTurretsBeatsTheYearFiveBossesAndWinsOnce) {
    load(kGame);
    t.frame();
    ASSERT_EQ(testing_support::plantLateField(scene(), t.library()), 36);
    testing_support::moveCalendarTo(114); // the wave comes with term 115, the 19th of year 5
    auto& outcome = *game::findService<game::Outcome>();
    auto& spawner = *game::EnemyIns::Instance();
    int bossesSeen = 0;
    for (int frame = 0; frame < 60 * 240 && !outcome.isOver; ++frame) {
        t.frame();
        bossesSeen = std::max(bossesSeen, static_cast<int>(spawner._boss.size()));
    }
    ASSERT_TRUE(outcome.isOver);
    EXPECT_TRUE(spawner.isEnd);
    EXPECT_EQ(bossesSeen, 5) << "one boss per year number";
    EXPECT_EQ(game::SeasonCtrl::Instance()->year, 5);
    EXPECT_GE(game::SteamCtrl::Instance()->killNum, 5);
    EXPECT_TRUE(game::SteamCtrl::Instance()->isNianshou);
    auto* win = outcome.winMenu.get();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->getComponent<engine::Group>()->blocksRaycasts) << "the win panel is up";
    EXPECT_FALSE(outcome.deathMenu->getComponent<engine::Group>()->blocksRaycasts);
    t.frames(600);
    EXPECT_EQ(t.rt().settings().getInt("winNum", 0), 1) << "raised once";
}

TEST_F(LastWave, EveryBiteOfTheBeastPausesTheGameForTwoSixtiethsOfASecond) {
    load(kGame);
    t.frame();
    auto plot = testing_support::clearTile(scene(), "tile_2_2");
    ASSERT_TRUE(plot);
    engine::GameObject* crop = testing_support::plantOn(scene(), t.library(), *plot, "crops/potato_3");
    engine::Vec3 at = crop->position() + engine::Vec3{0.6f, 0, 0};
    auto* beast =
        engine::instantiate(scene(), t.library().ref("enemies/nian"), at)->getComponent<game::Enemy>();
    int pausedFrames = 0;
    std::vector<int> starts; // frames in which a pause began
    bool wasPaused = false;
    for (int frame = 0; frame < 90; ++frame) {
        t.frame();
        bool paused = t.rt().time().timeScale == 0;
        pausedFrames += paused;
        if (paused && !wasPaused) starts.push_back(frame);
        wasPaused = paused;
    }
    EXPECT_TRUE(beast->gameObject().getComponent<engine::Animator>()->GetBool("isAttack")) << "it bites";
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(pausedFrames, 2 * static_cast<int>(starts.size())) << "each pause two frames long";
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], 36 + 2) << "once per 0.6 s loop of its attack, and the pause";
    EXPECT_EQ(t.rt().time().timeScale, 1);
}

} // namespace

namespace {

// A player who keeps clearing and planting through the first year and merges two pairs, about
// a crop every 20 seconds as the purse allows, holds the field through the year's boss.
TEST_F(LastWave, ASensiblePlayersGrowingFieldHoldsThroughTheFirstYearAndItsBoss) {
    load(kGame);
    struct Step {
        float at; // seconds into the match
        const char* tile;
        const char* crop; // a level 2 on a planted tile is a merge
    } steps[] = {
        {5, "tile_2_2", "crops/wheat_1"},       {30, "tile_2_3", "crops/carrot_1"},
        {55, "tile_3_2", "crops/corn_1"},       {80, "tile_3_3", "crops/pepper_1"},
        {100, "tile_2_2", "crops/wheat_2"},     {110, "tile_1_2", "crops/rice_1"},
        {135, "tile_1_3", "crops/bamboo_1"},    {150, "tile_2_3", "crops/carrot_2"},
        {160, "tile_4_2", "crops/sugarcane_1"}, {180, "tile_4_3", "crops/mooli_1"},
    };
    auto& outcome = *game::findService<game::Outcome>();
    std::map<std::string, engine::Ref<game::PlantGround>> plots;
    std::size_t next = 0;
    while (t.rt().time().time < 250 && !outcome.isOver) {
        for (; next < std::size(steps) && t.rt().time().time >= steps[next].at; ++next) {
            auto& plot = plots[steps[next].tile];
            if (!plot) plot = testing_support::clearTile(scene(), steps[next].tile);
            ASSERT_TRUE(plot) << steps[next].tile;
            testing_support::plantOn(scene(), t.library(), *plot.get(), steps[next].crop);
        }
        t.frame();
    }
    EXPECT_FALSE(outcome.isOver) << "the field held";
    EXPECT_EQ(game::SeasonCtrl::Instance()->year, 2);
    EXPECT_TRUE(game::SteamCtrl::Instance()->isNianshou) << "the first boss fell";
    EXPECT_GE(game::PlantCtrl::Instance()->crops.size(), 5u);
}

} // namespace

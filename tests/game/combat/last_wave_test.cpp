// The last year on the shipped game scene: a field of level-3 turrets beats the year-5 boss
// wave, the win panel shows and the won-match counter goes up once.
#include "support/late_field.h"
#include "support/shipped_scenes.h"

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

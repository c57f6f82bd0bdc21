// The last year on the shipped game scene: a field of level-3 turrets beats the year-5 boss
// wave, the win panel shows and the won-match counter goes up once.
#include "support/late_field.h"
#include "support/shipped_scenes.h"

#include "engine/ui/group.h"

#include "game/achievements/steam_ctrl.h"
#include "game/enemies/enemy.h"
#include "game/flow/mouse_ctrl.h"

namespace {

using testing_support::ShippedScenes;

class LastWave : public ShippedScenes {};

TEST_F(LastWave, AFieldOfLevelThreeTurretsBeatsTheYearFiveBossesAndWinsOnce) {
    load(kGame);
    t.frame();
    ASSERT_EQ(testing_support::plantLateField(scene(), t.library()), 36);
    testing_support::moveCalendarTo(114); // the wave comes with term 115, the 19th of year 5
    auto& hand = *game::MouseCtrl::Instance();
    auto& spawner = *game::EnemyIns::Instance();
    int bossesSeen = 0;
    for (int frame = 0; frame < 60 * 240 && !hand.isOver; ++frame) {
        t.frame();
        bossesSeen = std::max(bossesSeen, static_cast<int>(spawner._boss.size()));
    }
    ASSERT_TRUE(hand.isOver);
    EXPECT_TRUE(spawner.isEnd);
    EXPECT_EQ(bossesSeen, 5) << "one boss per year number";
    EXPECT_EQ(game::SeasonCtrl::Instance()->year, 5);
    EXPECT_GE(game::SteamCtrl::Instance()->killNum, 5);
    EXPECT_TRUE(game::SteamCtrl::Instance()->isNianshou);
    auto* win = hand.winMenu.get();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->getComponent<engine::Group>()->blocksRaycasts) << "the win panel is up";
    EXPECT_FALSE(hand.deathMenu->getComponent<engine::Group>()->blocksRaycasts);
    t.frames(600);
    EXPECT_EQ(t.rt().settings().getInt("winNum", 0), 1) << "raised once";
}

} // namespace

// Achievement requests: forwarded to the platform, or dropped with "连接失败" when the
// platform connection is not initialised.
#include "support/game_scene_fixture.h"

namespace {

using testing_support::GameScene;

// Online, requests made through steam() end up as ids in the local achievement store; after
// goOffline() each one leaves a log line instead, which makes dropped requests countable.
class Achievements : public GameScene {};

TEST_F(Achievements, RequestsReachTheLocalPlatformOnce) {
    steam().UnlockAchievement("kaiken");
    steam().UnlockAchievement("kaiken");
    auto& local = dynamic_cast<engine::LocalAchievements&>(t.rt().achievements());
    EXPECT_EQ(local.ids(), (std::set<std::string>{"kaiken"}));
}

TEST_F(Achievements, WithoutAConnectionEveryRequestLogsTheFailureAndTheGameGoesOn) {
    goOffline();
    testing_support::LogCapture log;
    steam().UnlockAchievement("kaiken");
    steam().UnlockAchievement("sanji");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"连接失败", "连接失败"}));
    // The crop and the purse raise one more request: over two frames the log grows from 2 lines to
    // 3, not 4, with isRich set.
    addCrop(true);
    purse().coin = 500;
    t.frames(2);
    EXPECT_TRUE(steam().isRich) << "the guard is set although the request was dropped";
    EXPECT_EQ(log.lines.size(), 3u);
}

} // namespace

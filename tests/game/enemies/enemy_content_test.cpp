// Enemy content the rules rely on is checked when the scene loads, with the file and what
// was expected.
#include "support/test_runtime.h"

#include "engine/content/content_error.h"

#include <gtest/gtest.h>

namespace {

struct BrokenEnemy {
    int scene;
    const char* file;     // the file the message names
    const char* expected; // part of the message
};

class BrokenEnemies : public ::testing::TestWithParam<BrokenEnemy> {};

TEST_P(BrokenEnemies, FailToLoadWithAMessageNamingTheTemplate) {
    const auto& c = GetParam();
    testing_support::TestRuntime t(std::string(TERMFIELD_FIXTURES_DIR) + "/broken_enemies");
    try {
        t.rt().loadSceneNow(c.scene);
        FAIL() << "scene " << c.scene << " should not load";
    } catch (const engine::ContentError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, BrokenEnemies,
                         ::testing::Values(BrokenEnemy{0, "templates/floating.json", "RigidBody"},
                                           BrokenEnemy{1, "scenes/boss_without_flag.json",
                                                       "\"isBoss\": true"},
                                           BrokenEnemy{2, "templates/blind.json", "EnemyFinder"}),
                         [](const auto& info) { return std::to_string(info.param.scene); });

} // namespace

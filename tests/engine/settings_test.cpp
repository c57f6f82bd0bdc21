// Stored settings survive a restart; a damaged file is kept aside and defaults apply.
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct SettingsFile : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("termfield-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = dir / "settings.json";
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsFile, ValuesSurviveARestartAndMissingKeysReadTheDefault) {
    {
        engine::Settings s(file);
        EXPECT_EQ(s.getInt("winNum"), 0);
        s.setInt("winNum", 3);
        s.setInt("isEnglish", 1);
    }
    engine::Settings again(file);
    EXPECT_EQ(again.getInt("winNum"), 3);
    EXPECT_EQ(again.getInt("isEnglish"), 1);
    EXPECT_EQ(again.getInt("missing", 42), 42);
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "settings.json") << "no temporary file is left behind";
}

TEST_F(SettingsFile, ADamagedFileIsKeptAsideWithAWarning) {
    for (const char* text : {"{ \"winNum\": 3", "[1, 2]", "{ \"winNum\": \"many\" }"}) {
        std::filesystem::create_directories(dir);
        std::ofstream(file) << text;
        std::vector<std::string> warnings;
        auto old =
            engine::log::setSink([&](engine::log::Level, const std::string& l) { warnings.push_back(l); });
        engine::Settings s(file);
        engine::log::setSink(old);
        EXPECT_EQ(s.getInt("winNum"), 0) << text;
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
        std::ifstream aside(dir / "settings.json.damaged");
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text) << "the player's file is kept, not overwritten";
        s.setInt("winNum", 1);
        EXPECT_EQ(engine::Settings(file).getInt("winNum"), 1);
        std::filesystem::remove_all(dir);
    }
}

} // namespace

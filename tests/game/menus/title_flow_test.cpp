// The program as a player starts it: the title, a match, the pause key, a loss and the way
// back, with the settings the run leaves behind.
#include "support/program.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Dump;

class TitleRoundTrip : public ::testing::Test {
protected:
    std::string home = testing_support::tempPath("title-home");
    void SetUp() override { std::filesystem::create_directories(home); }
    void TearDown() override { std::filesystem::remove_all(home); }

    // The scripted run, stopped after `frames` frames (60 a second).
    Dump runUntil(int frames) {
        std::string file = home + "/dump.json";
        auto r = testing_support::runProgram(
            "--headless --frames " + std::to_string(frames) + " --dump " + file + " --input " +
                TERMFIELD_FIXTURES_DIR "/scripts/title_round_trip.txt",
            // A first start on a Chinese system: the language button then switches to English.
            "LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8 XDG_CONFIG_HOME=" + home + " XDG_DATA_HOME=" + home);
        EXPECT_EQ(r.status, 0) << r.output;
        return Dump::read(file);
    }
    nlohmann::json storedSettings() {
        std::ifstream in(home + "/termfield/settings.json");
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }
};

TEST_F(TitleRoundTrip, StartPauseResumeLoseAndBackToTheTitle) {
    Dump paused = runUntil(4 * 60 + 30);
    EXPECT_EQ(paused.j["scene"], "game") << "start loads the game scene";
    EXPECT_EQ(paused.j["timeScale"], 0) << "Esc paused the match";
    EXPECT_EQ((*paused.byName("pauseMenu"))["components"]["Group"]["blocksRaycasts"], true);

    Dump lost = runUntil(46 * 60);
    ASSERT_EQ(lost.j["scene"], "game");
    EXPECT_EQ(lost.j["timeScale"], 1) << "the second Esc resumed it";
    EXPECT_EQ((*lost.withComponent("Outcome"))["components"]["Outcome"]["isOver"], true)
        << "the empty field lost";
    EXPECT_EQ((*lost.byName("bgm"))["components"]["AudioSource"]["playing"], false);

    Dump back = runUntil(50 * 60);
    EXPECT_EQ(back.j["scene"], "title");
    EXPECT_EQ((*back.byName("line"))["components"]["Text"]["text"], "Number of game completions:0")
        << "the language button switched to English; a loss counts no completion";
    auto stored = storedSettings();
    EXPECT_EQ(stored.value("isEnglish", -1), 1);
    EXPECT_FALSE(stored.contains("winNum"));
}

} // namespace

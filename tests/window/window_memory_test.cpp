// The window opens where the player left it: its place and size are stored with the settings
// when it closes and used at the next start, fitted to the screen there is now.
#include "window/window_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace window_support;
using testing_support::readAll;

struct WindowMemory : ::testing::Test {
    fs::path config = tempFile("memory-config");
    fs::path settingsFile = config / "termfield" / "settings.json";
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
        fs::remove_all(config);
        fs::create_directories(settingsFile.parent_path());
    }
    void TearDown() override { fs::remove_all(config); }

    void store(const nlohmann::json& settings) { std::ofstream(settingsFile) << settings.dump(); }
    nlohmann::json stored() const { return nlohmann::json::parse(readAll(settingsFile.string())); }
    Result play(const std::string& args = "") {
        return runProgram("--frames 40 " + args, "XDG_CONFIG_HOME=" + config.string());
    }
};

// The screen under test (xvfb-run's, at least as large as the places used here).
bool onScreen(const nlohmann::json& s, int screenW, int screenH) {
    int x = s["windowX"], y = s["windowY"], w = s["windowWidth"], h = s["windowHeight"];
    return x >= 0 && y >= 0 && x + w <= screenW && y + h <= screenH && w >= 320 && h >= 180;
}

TEST_F(WindowMemory, TheWindowIsStoredWhenItClosesAndOpensThereAgain) {
    Result r = play();
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json first = stored();
    ASSERT_TRUE(first.contains("windowWidth")) << first.dump();
    EXPECT_TRUE(onScreen(first, 1920, 1080)) << first.dump();

    // A place of the player's own: the window opens there, so closing stores it unchanged.
    nlohmann::json mine = {{"windowDisplay", 0}, {"windowX", 100},      {"windowY", 120},
                           {"windowWidth", 800}, {"windowHeight", 450}, {"isEnglish", 1}};
    store(mine);
    r = play();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stored(), mine);
}

TEST_F(WindowMemory, APlaceNoLongerOnTheScreenOpensCentredAtItsSize) {
    struct Case {
        const char* what;
        nlohmann::json place;
    };
    const Case cases[] = {
        {"a display unplugged",
         {{"windowDisplay", 2},
          {"windowX", 2500},
          {"windowY", 100},
          {"windowWidth", 800},
          {"windowHeight", 450}}},
        {"beyond the screen's edge",
         {{"windowDisplay", 0},
          {"windowX", 9000},
          {"windowY", -4000},
          {"windowWidth", 800},
          {"windowHeight", 450}}},
        {"larger than the screen",
         {{"windowDisplay", 0},
          {"windowX", 0},
          {"windowY", 0},
          {"windowWidth", 8000},
          {"windowHeight", 4500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.place);
        Result r = play();
        ASSERT_EQ(r.status, 0) << r.output;
        nlohmann::json s = stored();
        EXPECT_EQ(s["windowDisplay"], 0);
        EXPECT_TRUE(onScreen(s, 1920, 1080)) << s.dump();
        if (c.place["windowWidth"] == 800) {
            EXPECT_EQ(s["windowWidth"], 800) << "its size is kept";
            EXPECT_EQ(s["windowX"], (1920 - 800) / 2) << "centred";
        }
    }
}

TEST_F(WindowMemory, FullScreenKeepsTheWindowedPlaceAndTheCommandLineOverridesOnlyTheRun) {
    nlohmann::json mine = {{"fullScreen", 1}, {"windowDisplay", 0}, {"windowX", 200},
                           {"windowY", 150},  {"windowWidth", 960}, {"windowHeight", 540}};
    for (const char* args : {"", "--windowed", "--fullscreen"}) {
        SCOPED_TRACE(args);
        store(mine);
        Result r = play(args);
        ASSERT_EQ(r.status, 0) << r.output;
        // A full-screen run leaves the place the window has when it is not full screen; the
        // stored choice of full screen stays whatever the command line said for the run.
        EXPECT_EQ(stored(), mine);
    }
    // Started windowed by the command line, the window is where it was left.
    mine["fullScreen"] = 0;
    store(mine);
    Result r = play("--fullscreen");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stored(), mine) << "--fullscreen stores nothing";
}

} // namespace

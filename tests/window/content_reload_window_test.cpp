// A modder edits the content while the game runs in a window with --watch: a changed template
// reaches the objects made after it, a broken edit is shown over the game and in the log while
// the game goes on with what it had, and a changed scene file starts the scene again.
#include "window/window_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace window_support;
using testing_support::Dump;
using testing_support::readAll;

// Buys the first card of the opening row (a wheat seed with seed 1) once the edit is in. The
// header's frame delta has the window step on it, so a loaded machine's slow frames change
// nothing.
constexpr const char* kSteps = "# dt: 0.016666668\n";
constexpr const char* kBuyLate = "# dt: 0.016666668\n"
                                 "5.0 move -4.9 -4.3\n"
                                 "5.5 press primary\n5.55 release primary\n"
                                 "6.0 press primary\n6.05 release primary\n"
                                 "7.0 end\n";

// Runs the program and calls `edit` once it says it watches the content (it has read all of
// it, and its first frame is yet to come). Returns the exit status, with the output in `output`.
int runEditing(const std::string& args, const std::function<void()>& edit, std::string& output) {
    // Its own settings folder: the window opens at its first size, not one another test left.
    std::string cmd = "XDG_CONFIG_HOME=" + testing_support::testConfigFolder() + " " +
                      std::string(TERMFIELD_PROGRAM) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    bool edited = false;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        output += line;
        if (!edited && std::string(line).find("watching ") != std::string::npos) {
            edit();
            edited = true;
        }
    }
    int raw = pclose(p);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readAll(file.string());
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct HotReload : ::testing::Test {
    fs::path content = tempFile("reload-content");
    std::string script = tempFile("reload-script.txt"), dump = tempFile("reload-dump.json"),
                shot = tempFile("reload-shot.png");
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
        fs::remove_all(content);
        fs::copy(TERMFIELD_CONTENT_DIR, content, fs::copy_options::recursive);
        std::ofstream(script) << kBuyLate;
    }
    void TearDown() override {
        fs::remove_all(content);
        for (const auto& f : {script, dump, shot})
            fs::remove(f);
    }
    std::string args() const {
        return "--watch --seed 1 --scene game --content " + content.string() + " --input " + script +
               " --dump " + dump + " --screenshot " + shot;
    }
    const nlohmann::json* wheatSeed(const Dump& d) const {
        for (auto& o : d.j["objects"])
            if (o["name"] == "wheat_seed(Clone)") return &o;
        return nullptr;
    }
};

TEST_F(HotReload, AnEditedTemplateReachesTheObjectsMadeAfterIt) {
    std::string out;
    int status = runEditing(
        args(),
        [&] { replaceIn(content / "templates/seeds/wheat.json", "\"growTimer\": 10", "\"growTimer\": 7"); },
        out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("content reloaded: 1 file changed"), std::string::npos) << out;
    Dump d = Dump::read(dump);
    const nlohmann::json* seed = wheatSeed(d);
    ASSERT_TRUE(seed) << "the card sold no seed";
    EXPECT_EQ((*seed)["components"]["Seed"]["growTimer"], 7.0);
}

TEST_F(HotReload, ABrokenEditIsShownAndTheGameGoesOnWithTheOldContent) {
    std::string out;
    int status = runEditing(
        args(),
        [&] {
            replaceIn(content / "templates/seeds/wheat.json", "\"growTimer\": 10", "\"growTimer\": \"ten\"");
        },
        out);
    ASSERT_EQ(status, 0) << out;
    // As --check says it: the file, the JSON path and what was expected.
    EXPECT_NE(out.find("error: content error: " + (content / "templates/seeds/wheat.json").string() +
                       ": at /components/0/growTimer: expected a number"),
              std::string::npos)
        << out;
    Dump d = Dump::read(dump);
    const nlohmann::json* seed = wheatSeed(d);
    ASSERT_TRUE(seed) << "the card sold no seed";
    EXPECT_EQ((*seed)["components"]["Seed"]["growTimer"], 10.0) << "the template in use stays";
    // The note stays over the game: its red rim above the view's top centre (23 view pixels
    // down; the picture is drawn at the window's size).
    Picture picture(shot);
    ASSERT_TRUE(picture.ok());
    const int rimRow = static_cast<int>(23.0 * picture.height() / 1080.0);
    bool rimSeen = false;
    for (int y = rimRow - 2; y <= rimRow + 2 && !rimSeen; ++y) {
        Rgb rim = picture.at(picture.width() / 2, y);
        rimSeen = rim.r > 170 && rim.g < 130 && rim.b < 120;
    }
    EXPECT_TRUE(rimSeen) << "no red rim near row " << rimRow;
}

TEST_F(HotReload, AnEditedSceneFileStartsTheSceneAgain) {
    std::ofstream(script, std::ios::trunc) << kSteps << "7.0 end\n"; // the purse as the new scene starts it
    std::string out;
    int status = runEditing(
        args(),
        [&] {
            replaceIn(content / "scenes/game.json", "\"type\": \"Purse\", \"coin\": 20",
                      "\"type\": \"Purse\", \"coin\": 77");
        },
        out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("what scene \"game\" is made of; it starts again"), std::string::npos) << out;
    Dump d = Dump::read(dump);
    const nlohmann::json* purse = d.withComponent("Purse");
    ASSERT_TRUE(purse);
    EXPECT_EQ((*purse)["components"]["Purse"]["coin"], 77) << "the purse of the scene as it is now";
}

} // namespace

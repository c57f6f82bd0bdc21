// The showcase scene as the program draws it: screenshots taken through the real program on
// a hidden window, checked pixel by pixel at the places the scene puts things.
#include "window/window_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace window_support;

// The showcase's camera: half-height 5 at the origin, on the 1920x1080 view.
constexpr float kHalfHeight = 5, kHalfWidth = 5 * 16.0f / 9.0f;
// The view is 17.78 by 10 world units on 1920 by 1080 pixels, so one unit is 108 pixels on both
// axes. World x = 0 is column 960, and -2.2 gives 960 - 237.6 = 722.4, cut to 722.
int px(float worldX) {
    return static_cast<int>((worldX / (2 * kHalfWidth) + 0.5f) * 1920);
}
// World y grows upwards and rows grow downwards, hence the subtraction: y = 5 gives row 0, and y =
// -5 gives 1080, one past the last row.
int py(float worldY) {
    return static_cast<int>((0.5f - worldY / (2 * kHalfHeight)) * 1080);
}

constexpr Rgb kBackground{0x1f, 0x2d, 0x33};

// Running the program is left to the suite's setup, which makes two runs that differ in one click.
// The tests then read the resulting pictures without changing them, so they can run in any order.
class Showcase : public ::testing::Test {
protected:
    // Without a display this returns early, leaving the names empty and the pictures null. SetUp
    // and TearDownTestSuite both allow for that.
    static void SetUpTestSuite() {
        if (!haveDisplay()) return;
        plainFile_ = tempFile("plain.png");
        clickedFile_ = tempFile("clicked.png");
        dumpFile_ = tempFile("clicked.json");
        std::string script = tempFile("click.txt");
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the program reads it. The click lands at x = -2.2, the middle of the stretch
        // from -3.9 to -0.5 that the click test treats as the button.
        std::ofstream(script) << "0.0 move -2.2 -3.9\n0.1 press primary\n0.15 release primary\n";
        plainRun_ = runProgram("--headless --scene showcase --frames 20 --screenshot " + plainFile_);
        clickedRun_ = runProgram("--headless --scene showcase --frames 20 --input " + script +
                                 " --screenshot " + clickedFile_ + " --dump " + dumpFile_);
        // Neither picture is checked here. SetUp checks the plain one for every test and the click
        // test checks the other, so a failed clicked run fails just that test.
        plain_ = std::make_unique<Picture>(plainFile_);
        clicked_ = std::make_unique<Picture>(clickedFile_);
        // The script has served its purpose after the second run, while the dump stays because the
        // click test parses it later.
        std::filesystem::remove(script);
    }
    static void TearDownTestSuite() {
        plain_.reset();
        clicked_.reset();
        // A name is still empty when the suite setup returned early, and then there is nothing to
        // remove.
        for (auto* f : {&plainFile_, &clickedFile_, &dumpFile_})
            if (!f->empty()) std::filesystem::remove(*f);
    }
    // A skip or a failed assertion here keeps the test body from running, so the tests can use
    // plain_ without a null check and count on its 1920x1080 size.
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
        ASSERT_EQ(plainRun_.status, 0) << plainRun_.output;
        ASSERT_TRUE(plain_->ok());
        ASSERT_EQ(plain_->width(), 1920);
        ASSERT_EQ(plain_->height(), 1080);
    }

    static Rgb at(const Picture& p, float x, float y) { return p.at(px(x), py(y)); }
    // Share of the pixels in a world rectangle within `tolerance` of a colour.
    static float share(const Picture& p, float x0, float y0, float x1, float y1, Rgb colour, int tolerance) {
        int hits = 0, all = 0;
        // The upper edge y1 has the smaller row, so the scan starts there. The lower and right
        // edges are left out, and `all` counts along with x.
        for (int y = py(y1); y < py(y0); ++y)
            for (int x = px(x0); x < px(x1); ++x, ++all)
                hits += distance(p.at(x, y), colour) <= tolerance;
        // A rectangle that covers no pixel gives 0 instead of a division by zero.
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
    }

    // These are static because googletest makes a new fixture object for each test, while the two
    // runs are shared by the whole suite.
    static inline std::string plainFile_, clickedFile_, dumpFile_;
    static inline Result plainRun_, clickedRun_;
    static inline std::unique_ptr<Picture> plain_, clicked_;
};

// Single points are enough to prove order and mirroring. The two points by the mirrored arrow, x =
// 1.79 and 2.81, lie 0.51 either side of 2.3: one must show the fin and the other bare background,
// so a fin drawn on both sides would fail.
TEST_F(Showcase, SpritesShowTheirColourWhereTheyStand) {
    struct Case {
        const char* what;
        float x, y;
        Rgb colour;
    } cases[] = {
        {"blue tile (sorting order 3), its middle", -5.65f, 1.55f, {0x4f, 0x8f, 0xe0}},
        {"blue tile over the green one it overlaps, though listed first", -5.95f, 1.75f, {0x4f, 0x8f, 0xe0}},
        {"red tile (order 0) where nothing covers it", -7.35f, 2.55f, {0xe0, 0x52, 0x3f}},
        {"fin of the plain arrow, its lower left", 0.09f, 1.87f, {0x3f, 0x8f, 0xd9}},
        {"fin of the mirrored arrow, now its lower right", 2.81f, 1.87f, {0x3f, 0x8f, 0xd9}},
        {"nothing lower left of the mirrored arrow", 1.79f, 1.87f, kBackground},
        {"dot of the arrow turned 30 degrees anticlockwise", 4.24f, 2.24f, {0xff, 0xf4, 0xd8}},
        {"background between the rows", 0, -1.25f, kBackground},
    };
    for (const auto& c : cases) {
        Rgb got = at(*plain_, c.x, c.y);
        EXPECT_LE(distance(got, c.colour), 18)
            << c.what << ": got " << got.r << "," << got.g << "," << got.b << " want " << c.colour.r << ","
            << c.colour.g << "," << c.colour.b;
    }
}

TEST_F(Showcase, TheChineseTextIsDrawnWhereItStands) {
    constexpr Rgb kTextColour{0xff, 0xe9, 0xa8};
    // The rectangle is 951 by 86 pixels, so 8% asks for about 6,500 pixels near the text colour.
    float inText = share(*plain_, -4.4f, 0.05f, 4.4f, 0.85f, kTextColour, 40);
    // The same rectangle moved down 1.7 units is the control: it shows that the colour belongs to
    // the text and is not spread over the picture.
    float belowIt = share(*plain_, -4.4f, -1.65f, 4.4f, -0.85f, kTextColour, 40);
    EXPECT_GT(inText, 0.08f);
    EXPECT_LT(belowIt, 0.001f);
}

TEST_F(Showcase, TheBarIsFilledToHalfItsWidth) {
    // The fill is green; scan the bar's middle row for where the green starts and ends.
    const int row = py(-2.2f), left = px(-7.6f), right = px(-3.6f);
    // -1 means that no green has been seen yet, which the assertion after the loop relies on.
    int first = -1, last = -1;
    // The bar spans columns 139 to 571. Starting 10 pixels outside each end lets a fill that
    // begins too early or runs too far show up in the measurements.
    for (int x = left - 10; x < right + 10; ++x) {
        Rgb c = plain_->at(x, row);
        // Green must lead both other channels by more than 30. The background (31, 45, 51) leads
        // red by 14 and trails blue, so it does not count.
        if (c.g > c.r + 30 && c.g > c.b + 30) {
            if (first < 0) first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0) << "no fill drawn";
    EXPECT_NEAR(first, left, 3);
    // `last` is itself a green column, hence the + 1. The bar is 432 pixels wide, so a half fill
    // is 216, and the tolerance allows about 4 pixels either way.
    EXPECT_NEAR(static_cast<float>(last + 1 - first) / static_cast<float>(right - left), 0.5f, 0.01f);
}

TEST_F(Showcase, TheFlashingSpriteIsLighterThanItsTwin) {
    // Mean brightness of each sprite's own pixels (the background left out).
    auto brightness = [&](float cx) {
        long sum = 0, n = 0;
        for (int y = py(2.1f + 0.8f); y < py(2.1f - 0.8f); ++y)
            for (int x = px(cx - 0.8f); x < px(cx + 0.8f); ++x) {
                Rgb c = plain_->at(x, y);
                // Counting background pixels would pull both means towards the same value and
                // shrink the difference being tested.
                if (distance(c, kBackground) < 40) continue;
                sum += c.r + c.g + c.b;
                ++n;
            }
        // Dividing by 3 * n gives a mean per channel from 0 to 255. With no sprite pixels the
        // result is 0.
        return n ? static_cast<float>(sum) / static_cast<float>(3 * n) : 0.0f;
    };
    float twin = brightness(-3.4f), flashing = brightness(-1.6f);
    // A twin that was not drawn would have brightness 0 and make the next comparison far too easy
    // to pass.
    EXPECT_GT(twin, 40);
    EXPECT_GT(flashing, twin + 50) << "twin " << twin << ", flashing " << flashing;
}

TEST_F(Showcase, AClickOnTheButtonChangesTheText) {
    ASSERT_EQ(clickedRun_.status, 0) << clickedRun_.output;
    ASSERT_TRUE(clicked_->ok());
    // The status text, right of the button, reads differently; the rest of its row does not.
    auto changed = [&](float x0, float x1) {
        int n = 0;
        for (int y = py(-3.9f + 0.3f); y < py(-3.9f - 0.3f); ++y)
            for (int x = px(x0); x < px(x1); ++x)
                n += distance(plain_->at(x, y), clicked_->at(x, y)) > 60;
        return n;
    };
    // The area is 540 by 65 pixels, so 300 is under 1% of it: enough to show new glyphs without
    // depending on their exact shapes.
    EXPECT_GT(changed(-0.1f, 4.9f), 300);
    EXPECT_EQ(changed(-3.9f, -0.5f), 0); // the button itself looks the same

    // Pixels show that the text changed, and the dump shows what it now says, including that one
    // press and release counted as one click. If no object is called "status", the string stays
    // empty and the comparison fails.
    nlohmann::json dump = nlohmann::json::parse(std::ifstream(dumpFile_));
    std::string status;
    for (auto& o : dump["objects"])
        if (o["name"] == "status") status = o["components"]["Text"]["text"];
    EXPECT_EQ(status, "按了 1 次 · pressed 1×");
}

TEST(WindowProgram, ANormalRunKeepsTheConsoleToTheProgramsOwnLines) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    // The sound drivers as the player's machine offers them, and no runtime folder.
    Result r = runProgram("--frames 20", "env -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR");
    EXPECT_EQ(r.status, 0) << r.output;
    // These two searches look anywhere in a line, so they also catch text that follows the
    // program's own prefix, which the loop below would accept.
    EXPECT_EQ(r.output.find("ALSA"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.empty() || line.starts_with("termfield: ")) << line;
}

TEST(WindowProgram, FailuresExitWithAReason) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    // This fontconfig file names no font folder, so no fonts are found through it. Its cache
    // folder is a temporary one, removed at the end.
    std::string noFonts = tempFile("fonts.conf");
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << tempFile("fc-cache")
                           << "</cachedir></fontconfig>\n";
    // A PNG name that leads to a device: refused before the run, the device left alone.
    std::string full = tempFile("full.png");
    // Creating a link fails if the name exists, so a leftover goes first. Removing a link leaves
    // its target alone, here and at the end of the test.
    std::filesystem::remove(full);
    std::filesystem::create_symlink("/dev/full", full);
    struct Case {
        const char* what;
        std::string args, environment;
        const char* says;
    } cases[] = {
        {"no Chinese font", "--headless --scene showcase --frames 1 --screenshot " + tempFile("x.png"),
         "FONTCONFIG_FILE=" + noFonts, "fonts-wqy-microhei"},
        {"screenshot into a folder that cannot be made",
         "--headless --scene showcase --frames 1 --screenshot /proc/termfield/shot.png", "", "screenshot"},
        {"screenshot through a link to a device",
         "--headless --scene showcase --frames 1 --screenshot " + full, "",
         "(through its link, /dev/full) is a character device"},
        {"screenshot into a missing folder",
         "--headless --scene showcase --frames 1 --screenshot " + tempFile("missing") + "/shot.png", "",
         "there is no folder"},
    };
    for (const auto& c : cases) {
        Result r = runProgram(c.args, c.environment);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(tempFile("missing"))) << "no folder is made for a --screenshot";
    std::filesystem::remove(noFonts);
    std::filesystem::remove(full);
    std::filesystem::remove_all(tempFile("fc-cache"));
}

TEST(WindowProgram, AScreenshotReplacesThroughItsLinkAndAFailedOneKeepsTheOldPicture) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    namespace fs = std::filesystem;
    fs::path dir = tempFile("shots");
    // Leftovers would make create_symlink throw and would spoil the exact listing at the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "old.png") << "an earlier picture";
    // A relative target is resolved from the link's own folder, so this points at old.png beside
    // it.
    fs::create_symlink("old.png", dir / "link.png");
    const std::string run = "--headless --scene showcase --frames 2 --screenshot ";

    // The shell's file size limit makes the write fail as a full disk does.
    Result full = runProgram(run + (dir / "link.png").string(), "trap '' XFSZ; ulimit -f 0;");
    // Ignoring XFSZ matters for this status: by default that signal kills a process that exceeds
    // the limit, whereas ignored, the write returns an error that the program can report.
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find("it is left as it was"), std::string::npos) << full.output;
    std::ifstream kept(dir / "old.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier picture");

    Result written = runProgram(run + (dir / "link.png").string());
    EXPECT_EQ(written.status, 0) << written.output;
    // Renaming a new file onto the link's own name would have left an ordinary file here and
    // old.png untouched.
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    std::ifstream png(dir / "old.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(png), {}).substr(0, 4), "\x89PNG");
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.png", "old.png"})) << "no temporary file stays";
    fs::remove_all(dir);
}

} // namespace

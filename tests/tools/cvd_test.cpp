// The colour-vision check: the simulated deficiencies, the measure that tells two states of a
// cue apart, and the game's cue sheet checked through the program in both languages, with
// and without high contrast, and once with its shape marks taken away.
#include "support/program.h"
#include "tools/cvd/colour_vision.h"
#include "tools/cvd/cue_check.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using cvd::Vision;

TEST(ColourVision, GreysLookTheSameToEveryone) {
    for (float g : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
        for (Vision v : cvd::kVisions) {
            cvd::Rgb seen = cvd::simulate(cvd::Rgb{g, g, g}, v);
            for (float c : seen)
                EXPECT_NEAR(c, g, 0.01f) << cvd::name(v) << " grey " << g;
        }
}

// The pairs each deficiency is known to confuse come out close, and the others stay apart.
TEST(ColourVision, ConfusesThePairsEachDeficiencyConfuses) {
    auto distance = [](cvd::Rgb a, cvd::Rgb b, Vision v) {
        cvd::Rgb sa = cvd::simulate(a, v), sb = cvd::simulate(b, v);
        float d = 0;
        for (int k = 0; k < 3; ++k)
            d += (sa[k] - sb[k]) * (sa[k] - sb[k]);
        return std::sqrt(d);
    };
    const cvd::Rgb red{0.8f, 0.3f, 0.1f}, green{0.45f, 0.5f, 0.1f}; // a red and an olive green
    const cvd::Rgb yellow{0.9f, 0.9f, 0.2f}, pink{1, 0.8f, 0.85f};
    EXPECT_GT(distance(red, green, Vision::Normal), 0.3f);
    EXPECT_LT(distance(red, green, Vision::Deuteranopia), 0.12f);
    EXPECT_LT(distance(red, green, Vision::Protanopia), 0.2f);
    EXPECT_GT(distance(red, green, Vision::Tritanopia), 0.3f);
    EXPECT_GT(distance(yellow, pink, Vision::Normal), 0.5f);
    EXPECT_LT(distance(yellow, pink, Vision::Tritanopia), 0.12f);
    EXPECT_GT(distance(yellow, pink, Vision::Deuteranopia), 0.3f);
}

// A small picture: background, with a bar of `glyph` colour and an optional square mark.
cvd::Picture picture(cvd::Rgb background, cvd::Rgb glyph, bool mark, cvd::Rgb markColour = {0, 0, 0}) {
    cvd::Picture p;
    p.width = 40;
    p.height = 20;
    p.pixels.assign(800, background);
    for (int y = 8; y < 12; ++y)
        for (int x = 4; x < 24; ++x)
            p.pixels[static_cast<std::size_t>(y) * 40 + x] = glyph;
    if (mark)
        for (int y = 4; y < 14; ++y)
            for (int x = 28; x < 38; ++x)
                p.pixels[static_cast<std::size_t>(y) * 40 + x] = markColour;
    return p;
}

TEST(ColourVision, ColourAloneDoesNotSetTwoStatesApartAMarkDoes) {
    const cvd::Rgb paper{0.95f, 0.9f, 0.8f}, black{0, 0, 0}, red{1, 0, 0};
    const cvd::Area all{0, 0, 40, 20};
    for (Vision v : cvd::kVisions) {
        SCOPED_TRACE(cvd::name(v));
        cvd::Picture plain = cvd::simulate(picture(paper, black, false), v);
        cvd::Picture redText = cvd::simulate(picture(paper, red, false), v);
        cvd::Picture marked = cvd::simulate(picture(paper, red, true), v);
        cvd::Comparison colourOnly = cvd::compare(plain, all, redText, all);
        EXPECT_FALSE(colourOnly.apart()) << colourOnly.shapeDifference;
        EXPECT_GT(colourOnly.colourDifference, 0);
        EXPECT_TRUE(cvd::compare(plain, all, marked, all).apart());
    }
}

// A mark only its hue sets off from its surroundings: a red square on a grey as light as it
// is ink in no vision, and a red square on a darker grey fades into it under protanopia.
TEST(ColourVision, AMarkThatSinksIntoItsSurroundingsDoesNotCount) {
    const cvd::Rgb black{0, 0, 0}, red{0.9f, 0.1f, 0.1f};
    const cvd::Rgb darkGrey{0.22f, 0.22f, 0.22f};
    ASSERT_GE(cvd::lightness(red) - cvd::lightness(darkGrey), cvd::kInkStep);
    ASSERT_LT(std::abs(cvd::lightness(cvd::simulate(red, Vision::Protanopia)) - cvd::lightness(darkGrey)),
              cvd::kInkStep);
    const cvd::Area all{0, 0, 40, 20};
    auto apart = [&](Vision v) {
        cvd::Picture a = cvd::simulate(picture(darkGrey, black, false), v);
        cvd::Picture b = cvd::simulate(picture(darkGrey, black, true, red), v);
        return cvd::compare(a, all, b, all).apart();
    };
    EXPECT_TRUE(apart(Vision::Normal));
    EXPECT_FALSE(apart(Vision::Protanopia));
}

TEST(ColourVision, AContrastOfTwoPartsIsTheirLightnessStep) {
    cvd::Picture p = picture({1, 1, 1}, {0, 0, 0}, false);
    EXPECT_NEAR(cvd::contrast(p, {4, 8, 20, 4}, {28, 0, 10, 20}), 100, 0.5f);
    EXPECT_NEAR(cvd::contrast(p, {28, 0, 10, 10}, {28, 10, 10, 10}), 0, 0.01f);
}

TEST(ColourVision, ASmallerPictureAveragesThePixelsEachOfItsPixelsCovers) {
    cvd::Picture p = picture({1, 1, 1}, {0, 0, 0}, false); // 40x20, a black bar at x 4..23, y 8..11
    cvd::Picture half = cvd::scaled(p, 20, 10);
    EXPECT_NEAR(half.at(5, 4)[0], 0, 1e-5f) << "inside the bar";
    EXPECT_NEAR(half.at(15, 0)[0], 1, 1e-5f) << "outside it";
    cvd::Picture smaller = cvd::scaled(p, 16, 8); // each pixel covers 2.5 x 2.5 of the source
    EXPECT_NEAR(smaller.at(3, 3)[0], 0.2f, 1e-4f) << "rows 7.5 to 10: half a white row over two black ones";
}

TEST(CueChecks, ABadCheckFileNamesThePlaceAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[]", "expected a JSON object"},
        {R"({"areas": {}})", "/halfHeight: expected a positive number"},
        {R"({"halfHeight": 5, "areas": {"a": {"at": [0], "size": [1, 1]}}})",
         "/areas/a/at: expected two numbers"},
        {R"({"halfHeight": 5, "areas": {"a": {"at": [0, 0], "size": [1, 1]}}, "apart": [["a", "b"]]})",
         "/apart/0/1: expected the name of an area, got \"b\""},
    };
    std::string file = testing_support::tempPath("checks.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file) << c.text;
        try {
            cvd::CueChecks::read(file);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    fs::remove(file);
}

// The cue sheet as the program draws it, with the stored settings given.
struct CueSheet {
    fs::path dir = testing_support::tempPath("cues");
    CueSheet() { fs::create_directories(dir / "config" / "termfield"); }
    ~CueSheet() { fs::remove_all(dir); }

    cvd::Picture shot(const std::string& settings, const std::string& content = TERMFIELD_CONTENT_DIR) {
        std::ofstream(dir / "config" / "termfield" / "settings.json") << settings;
        std::string png = (dir / "cues.png").string();
        auto r = testing_support::runProgram("--headless --scene cues --frames 10 --content " + content +
                                                 " --screenshot " + png,
                                             "XDG_CONFIG_HOME=" + (dir / "config").string());
        EXPECT_EQ(r.status, 0) << r.output;
        return cvd::readPicture(png);
    }
};

const std::string kChecks = std::string(TERMFIELD_FIXTURES_DIR) + "/cues/cue_sheet_checks.json";

TEST(CueSheet, EveryPairOfCueStatesStaysApartUnderEachDeficiency) {
    CueSheet sheet;
    cvd::CueChecks checks = cvd::CueChecks::read(kChecks);
    for (const char* settings :
         {R"({"isEnglish": 0})", R"({"isEnglish": 1})", R"({"isEnglish": 1, "highContrast": 1})",
          R"({"isEnglish": 0, "highContrast": 1})"}) {
        SCOPED_TRACE(settings);
        cvd::Picture shot = sheet.shot(settings);
        // As drawn, and as a 1280x720 window shows the same view.
        for (const cvd::Picture& seen : {shot, cvd::scaled(shot, 1280, 720)}) {
            SCOPED_TRACE(std::to_string(seen.width) + "x" + std::to_string(seen.height));
            auto lines = checks.run(seen);
            EXPECT_EQ(lines.size(), 4 * (checks.apart.size() + checks.contrast.size()));
            for (const auto& line : lines)
                EXPECT_TRUE(line.ok) << cvd::describe(line);
        }
    }
}

// The same sheet with the badges and the arrows taken away: the price and winter pairs then
// differ by colour alone, and the check says so; the bars keep their icons and pass.
TEST(CueSheet, CuesThatDifferByColourAloneAreFound) {
    CueSheet sheet;
    fs::path content = sheet.dir / "content";
    fs::copy(TERMFIELD_CONTENT_DIR, content, fs::copy_options::recursive);
    auto edit = [&](const std::string& file, auto change) {
        nlohmann::json j;
        std::ifstream(content / file) >> j;
        change(j);
        std::ofstream(content / file) << j.dump();
    };
    edit("templates/cards/_face.json", [](nlohmann::json& j) {
        for (auto& child : j["children"])
            if (child["name"] == "price") {
                child.erase("children");
                auto& parts = child["components"];
                for (std::size_t i = parts.size(); i-- > 0;)
                    if (parts[i]["type"] == "PriceMarks") parts.erase(i);
            }
    });
    edit("templates/crops/_winter_mark.json", [](nlohmann::json& j) { j.erase("children"); });

    auto lines = cvd::CueChecks::read(kChecks).run(sheet.shot("{}", content.string()));
    std::set<std::string> failed;
    for (const auto& line : lines)
        if (!line.ok) failed.insert(line.what);
    for (const char* pair : {"plainCard / shortCard", "plainCard / saleCard", "saleCard / shortCard",
                             "fasterMarker / slowerMarker"})
        EXPECT_TRUE(failed.count(pair)) << pair;
    for (const char* pair : {"healthBar / waterBar", "healthBar / growBar", "waterBar / growBar"})
        EXPECT_FALSE(failed.count(pair)) << pair;
}

} // namespace

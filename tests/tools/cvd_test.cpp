// The colour-vision check: the simulated deficiencies, the measure that tells two states of a
// cue apart, and its check file (the game's cue sheet is checked in window/cue_sheet_test.cpp).
#include "support/program.h"
#include "tools/cvd/colour_vision.h"
#include "tools/cvd/cue_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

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

} // namespace

// The game's cue sheet (the scene "cues") as the program draws it, checked with the
// colour-vision tool in both languages, with and without high contrast, as drawn and at a
// smaller window's size, and once with its shape marks taken away.
#include "support/program.h"
#include "tools/cvd/colour_vision.h"
#include "tools/cvd/cue_check.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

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

// The shipped game scene, run by the program as a player would start it.
#include "support/program.h"

#include "game/frontend/music.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Dump;

Dump runGame(int frames, const std::string& extra = "") {
    std::string file = testing_support::tempPath("game-" + std::to_string(frames) + ".json");
    auto r = testing_support::runProgram("--headless --scene game --frames " + std::to_string(frames) +
                                         " --dump " + file + " " + extra);
    EXPECT_EQ(r.status, 0) << r.output;
    Dump d = Dump::read(file);
    std::filesystem::remove(file);
    return d;
}

TEST(GameScene, ThirtyFiveSecondsInThreeTermsHavePaidTheirIncome) {
    Dump d = runGame(2100);
    auto& calendar = (*d.withComponent("SeasonCtrl"))["components"]["SeasonCtrl"];
    EXPECT_EQ(calendar["terms"], 3);
    EXPECT_EQ(calendar["year"], 1);
    EXPECT_EQ((*d.withComponent("Purse"))["components"]["Purse"]["coin"], 20 + 10 + 12 + 12);
    EXPECT_EQ((*d.withComponent("Outcome"))["components"]["Outcome"]["isOver"], false);
}

TEST(GameScene, AnEmptyFieldLosesAfterFortySeconds) {
    Dump d = runGame(2460);
    auto& outcome = (*d.withComponent("Outcome"))["components"]["Outcome"];
    EXPECT_EQ(outcome["isOver"], true);
    auto* panel = d.byId(outcome["deathMenu"]);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ((*panel)["components"]["Group"]["alpha"].get<float>(), 1.0f);
    EXPECT_EQ((*panel)["components"]["Group"]["blocksRaycasts"], true);
}

// Before any press the hand waits, but the pointer image follows the mouse from the first
// frame, drawn above the canvas; on a touch screen there is no pointer image.
TEST(GameScene, ThePointerImageFollowsTheMouseFromTheFirstFrameOnDesktopsOnly) {
    std::string script = testing_support::tempPath("pointer-moves.txt");
    std::ofstream(script) << "0.0 move 1.5 -2\n";
    for (bool touch : {false, true}) {
        Dump d = runGame(3, "--input " + script + (touch ? " --touch" : ""));
        const nlohmann::json* pointer = nullptr;
        for (auto& o : d.j["objects"])
            if (o["components"].contains("Mouse")) pointer = &o;
        ASSERT_NE(pointer, nullptr) << "the game scene has a pointer image";
        EXPECT_EQ((*pointer)["components"]["Sprite"]["visible"], !touch) << (touch ? "touch" : "desktop");
        EXPECT_FLOAT_EQ((*pointer)["position"][0].get<float>(), 1.5f);
        EXPECT_FLOAT_EQ((*pointer)["position"][1].get<float>(), -2.0f);
        auto* canvas = d.byId((*pointer)["parent"]);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ((*canvas)["name"], "Canvas") << "drawn with the canvas, above the world";
        auto& hand = *d.withComponent("MouseCtrl");
        EXPECT_NE(hand["position"][0].get<float>(), 1.5f) << "the hand itself waits for a press";
    }
    std::filesystem::remove(script);
}

TEST(GameScene, TheCueChildrenAreNamedAfterTheirCuesInCueOrder) {
    Dump d = runGame(1);
    auto* manager = d.withComponent("Music");
    ASSERT_NE(manager, nullptr);
    std::vector<std::string> names;
    for (auto& o : d.j["objects"])
        if (o["parent"] == (*manager)["id"]) names.push_back(o["name"]);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(game::cue::kNames), std::end(game::cue::kNames)));
}

// A new player clears the tile under the field's centre, buys the wheat card, sows it on
// the new plot and waits: a crop stands there well before the 40 s check.
class FirstCrop : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstCrop, ANewPlayersFirstCropGrowsOnTheirFirstPlot) {
    Dump d = runGame(1500, std::string(GetParam()));
    const nlohmann::json* plot = nullptr;
    for (auto& o : d.j["objects"])
        if (o["components"].contains("PlantGround") && o["name"] == "plot(Clone)") plot = &o;
    ASSERT_NE(plot, nullptr) << "the cleared tile became a plot";
    auto* crop = d.byId((*plot)["components"]["PlantGround"]["plant"]);
    ASSERT_NE(crop, nullptr) << "something stands on the plot";
    ASSERT_TRUE((*crop)["components"].contains("Plant")) << (*crop)["name"];
    EXPECT_EQ((*crop)["components"]["Plant"]["isplant"], true);
    // 20 to start, 10 for the clearing, 8 for the wheat, then 10 and 12 of income.
    EXPECT_EQ((*d.withComponent("Purse"))["components"]["Purse"]["coin"], 20 - 10 - 8 + 10 + 12);
    EXPECT_EQ((*d.withComponent("Outcome"))["components"]["Outcome"]["isOver"], false);
}

INSTANTIATE_TEST_SUITE_P(InputModes, FirstCrop,
                         ::testing::Values("--input " TERMFIELD_FIXTURES_DIR "/scripts/new_player.txt",
                                           "--touch --input " TERMFIELD_FIXTURES_DIR
                                           "/scripts/touch_player.txt"),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Desktop") : std::string("Touch");
                         });

} // namespace

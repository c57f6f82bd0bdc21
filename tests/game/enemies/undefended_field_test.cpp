// The shipped game scene played by a new player who sows one wheat and then only watches:
// the first locust finds the crop, bites it down, and the field is lost within the first year.
#include "support/program.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Dump;

Dump play(int frames) {
    std::string file = testing_support::tempPath("undefended-" + std::to_string(frames) + ".json");
    auto r = testing_support::runProgram("--headless --scene game --frames " + std::to_string(frames) +
                                         " --dump " + file +
                                         " --input " TERMFIELD_FIXTURES_DIR "/scripts/new_player.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    Dump d = Dump::read(file);
    std::filesystem::remove(file);
    return d;
}

std::vector<const nlohmann::json*> withComponent(const Dump& d, const std::string& type) {
    std::vector<const nlohmann::json*> out;
    for (auto& o : d.j["objects"])
        if (o["components"].contains(type)) out.push_back(&o);
    return out;
}

TEST(UndefendedField, TheFirstLocustBitesTheNewPlayersCropAndTheFieldFallsInYearOne) {
    Dump during = play(2400); // 40 s
    auto crops = withComponent(during, "Plant");
    ASSERT_EQ(crops.size(), 1u);
    auto& crop = (*crops[0])["components"]["Plant"];
    EXPECT_LT(crop["health"].get<float>(), crop["fullHealth"].get<float>()) << "bitten";
    bool chewing = false;
    for (auto* e : withComponent(during, "Enemy")) {
        EXPECT_EQ((*e)["tag"], "enemy");
        chewing = chewing || (*e)["components"]["Enemy"]["target"] == (*crops[0])["id"];
    }
    EXPECT_TRUE(chewing) << "an enemy holds the crop as its target";

    Dump after = play(2700); // 45 s
    auto& hand = (*after.withComponent("MouseCtrl"))["components"]["MouseCtrl"];
    EXPECT_EQ(hand["isOver"], true);
    EXPECT_EQ((*after.byId(hand["deathMenu"]))["components"]["Group"]["blocksRaycasts"], true);
    EXPECT_EQ((*after.withComponent("SeasonCtrl"))["components"]["SeasonCtrl"]["year"], 1);
    EXPECT_TRUE(withComponent(after, "Plant").empty());
    EXPECT_TRUE((*after.withComponent("PlantCtrl"))["components"]["PlantCtrl"]["plantPool"].empty());
}

} // namespace

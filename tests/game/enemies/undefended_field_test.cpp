// The shipped game scene played by a new player who sows one wheat and then only watches: the
// wheat's turret shoots the first locusts dead, but one crop cannot hold the field, which is
// lost within the first year.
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

TEST(UndefendedField, TheLoneCropShootsTheFirstLocustsButTheFieldFallsInYearOne) {
    Dump during = play(3600); // 60 s
    auto crops = withComponent(during, "Plant");
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_GE((*during.withComponent("SteamCtrl"))["components"]["SteamCtrl"]["killNum"].get<int>(), 1)
        << "the wheat's turret kills";
    for (auto* e : withComponent(during, "Enemy"))
        EXPECT_EQ((*e)["tag"], "enemy");

    Dump after = play(14400); // 240 s, still the first year (the second begins at 250 s)
    auto& outcome = (*after.withComponent("Outcome"))["components"]["Outcome"];
    EXPECT_EQ(outcome["isOver"], true);
    EXPECT_EQ((*after.byId(outcome["deathMenu"]))["components"]["Group"]["blocksRaycasts"], true);
    EXPECT_EQ((*after.withComponent("SeasonCtrl"))["components"]["SeasonCtrl"]["year"], 1);
    EXPECT_TRUE(withComponent(after, "Plant").empty());
    EXPECT_TRUE((*after.withComponent("PlantCtrl"))["components"]["PlantCtrl"]["plantPool"].empty());
}

} // namespace

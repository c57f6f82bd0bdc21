// A scripted market round in the shipped game (its enemies left out, so the field stands):
// a paid refresh, a wheat bought from the new row and grown, a corn beside it, and the wheat
// sold at the stall for the amount its panel showed plus the corn's bonus.
#include "support/peaceful_content.h"
#include "support/program.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Dump;

struct Moment {
    int coin;
    bool carried;
    std::string panel;
    bool wheatStands;
};

Moment at(const std::string& content, int frames) {
    std::string file = testing_support::tempPath("market-" + std::to_string(frames) + ".json");
    auto r = testing_support::runProgram("--headless --scene game --content " + content + " --frames " +
                                         std::to_string(frames) + " --dump " + file +
                                         " --input " TERMFIELD_FIXTURES_DIR "/scripts/market_round.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    Dump d = Dump::read(file);
    std::filesystem::remove(file);
    Moment m{};
    auto& hand = (*d.withComponent("MouseCtrl"))["components"]["MouseCtrl"];
    m.coin = (*d.withComponent("Purse"))["components"]["Purse"]["coin"];
    m.carried = hand["havePlant"];
    if (auto* panel = d.byName("pricePanel"); panel && (*panel)["active"] == true)
        m.panel = (*panel)["components"]["Text"]["text"];
    for (auto& o : d.j["objects"])
        if (o["name"] == "wheat_1(Clone)") m.wheatStands = true;
    return m;
}

TEST(MarketRound, TheSalePaysThePreviewPlusTheCornBonus) {
    testing_support::PeacefulContent content;
    Moment before = at(content.dir(), 3830); // the wheat held over the stall
    ASSERT_TRUE(before.carried);
    ASSERT_EQ(before.panel, "+6") << "a wheat worth 11 in the first season sells for 6";
    Moment after = at(content.dir(), 3845);
    EXPECT_EQ(after.coin, before.coin + 6 + 3) << "the preview and a level-1 corn's 3";
    EXPECT_FALSE(after.carried);
    EXPECT_FALSE(after.wheatStands);
}

} // namespace

// The bot plays the real program headless through the player's input path; its dumps show
// what each strategy did to the field.
#include "app/autoplay/memory.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::Dump;
using testing_support::runProgram;
using testing_support::tempPath;

struct Field {
    int plots = 0, tiles = 0, crops = 0;
    int topLevel = 0;  // the highest crop level on the field
    int followers = 0; // objects following the pointer
    bool havePlant = false;
    nlohmann::json carried; // the hand's plant ref (an id or null)
    std::vector<nlohmann::json> followerIds;
};

Field fieldOf(const Dump& d) {
    Field f;
    for (auto& o : d.j["objects"]) {
        if (!o["active"]) continue;
        auto& c = o["components"];
        f.plots += c.contains("PlantGround");
        f.tiles += c.contains("Ground");
        f.crops += c.contains("Plant");
        if (c.contains("Plant")) f.topLevel = std::max(f.topLevel, c["Plant"]["level"].get<int>());
        if (c.contains("FollowMouse") && c["FollowMouse"]["isFollowMouse"]) {
            ++f.followers;
            f.followerIds.push_back(o["id"]);
        }
        if (c.contains("MouseCtrl")) {
            f.havePlant = c["MouseCtrl"]["havePlant"];
            f.carried = c["MouseCtrl"]["plant"];
        }
    }
    return f;
}

Field play(const std::string& strategy, long frames, const std::string& mode = "") {
    std::string dump = tempPath("autoplay-" + strategy + "-" + std::to_string(frames) + ".json");
    auto r = runProgram("--headless --scene game --seed 7 --frames " + std::to_string(frames) +
                        " --autoplay " + strategy + " --dump " + dump + " " + mode);
    EXPECT_EQ(r.status, 0) << r.output;
    Field f = fieldOf(Dump::read(dump));
    std::filesystem::remove(dump);
    // The carry invariant holds wherever the bot stopped: at most one object follows the
    // pointer, havePlant says so and the hand's plant names it.
    EXPECT_LE(f.followers, 1) << strategy << " at frame " << frames;
    EXPECT_EQ(f.havePlant, f.followers == 1) << strategy << " at frame " << frames;
    if (f.followers == 1) {
        EXPECT_EQ(f.carried, f.followerIds.front()) << strategy << " at frame " << frames;
    }
    return f;
}

TEST(Autoplay, EachStrategyLeavesItsMarkOnTheField) {
    const Field start = play("idle", 1);
    ASSERT_GT(start.tiles, 0);

    // Stopping at several frames catches the invariant in different moments of a gesture;
    // touch mode carries by dragging, a mouse by two clicks.
    for (const char* mode : {"", "--touch"})
        for (long frames : {2999L, 4000L, 6001L}) {
            SCOPED_TRACE(mode);
            Field idle = play("idle", frames, mode);
            EXPECT_EQ(idle.plots, start.plots) << "idle cleared a plot by frame " << frames;
            EXPECT_EQ(idle.crops, 0) << frames;

            for (const char* strategy : {"careless", "sensible"}) {
                Field f = play(strategy, frames, mode);
                EXPECT_GT(f.plots, start.plots) << strategy << " cleared nothing by frame " << frames;
                EXPECT_EQ(f.plots + f.tiles, start.plots + start.tiles) << strategy << " lost ground";
                EXPECT_GT(f.crops, 0) << strategy << " grew no crop by frame " << frames;
            }
        }
}

TEST(Autoplay, OnlyTheSensibleBotMerges) {
    for (const char* mode : {"", "--touch"}) {
        SCOPED_TRACE(mode);
        EXPECT_GE(play("sensible", 20000, mode).topLevel, 2);
        EXPECT_LE(play("careless", 20000, mode).topLevel, 1);
    }
}

// A row of four cards is bought out soon; the careless bot pays for a new row then, so it
// buys more than four seeds in a match (and with them grows more than four crops).
TEST(Autoplay, TheCarelessBotRefreshesABoughtOutShop) {
    for (const char* mode : {"", "--touch"}) {
        SCOPED_TRACE(mode);
        std::string dump =
            tempPath(std::string("autoplay-careless-refresh") + (*mode ? "-touch" : "") + ".json");
        auto r =
            runProgram(std::string("--headless --scene game --seed 7 --frames 20000 --autoplay careless ") +
                       mode + " --dump " + dump);
        ASSERT_EQ(r.status, 0) << r.output;
        const Dump d = Dump::read(dump);
        std::filesystem::remove(dump);
        int bought = 0;
        for (auto& [kind, count] :
             (*d.withComponent("MatchStats"))["components"]["MatchStats"]["kindsBought"].items())
            bought += count.get<int>();
        EXPECT_GT(bought, 4) << "a row holds four cards and is filled anew only by a refresh";
    }
}

// The sensible bot's memory: a failing action is dropped after a few tries, only for the
// objects it failed on, and may be tried afresh later.
TEST(Autoplay, AFailingActionIsGivenUpForAWhile) {
    app::Memory memory;
    const app::Memory::Key merge{app::Action::Merge, 11, 12}, other{app::Action::Merge, 11, 13};
    EXPECT_TRUE(memory.attempt(merge, 0));
    EXPECT_TRUE(memory.attempt(merge, 0.5));
    EXPECT_FALSE(memory.givenUp(merge, 0.5));
    EXPECT_TRUE(memory.attempt(merge, 1));
    EXPECT_TRUE(memory.givenUp(merge, 1)) << "three failed tries";
    EXPECT_FALSE(memory.attempt(merge, 1.5));
    EXPECT_FALSE(memory.givenUp(other, 1.5)) << "the same crop with another twin is a new action";
    EXPECT_TRUE(memory.attempt(other, 1.5));
    EXPECT_FALSE(memory.givenUp(merge, 40)) << "given up for a while, not for ever";
    EXPECT_TRUE(memory.attempt(merge, 40));
}

// Started plainly (the title screen), a playing bot presses Start as a player would and then
// plays the match; the idle bot stays on the title.
TEST(Autoplay, APlayingBotStartsTheMatchFromTheTitle) {
    for (const char* mode : {"", "--touch"})
        for (const char* strategy : {"idle", "careless", "sensible"}) {
            SCOPED_TRACE(std::string(strategy) + " " + mode);
            std::string dump = tempPath(std::string("autoplay-title-") + strategy + ".json");
            auto r = runProgram(std::string("--headless --seed 7 --frames 3000 --autoplay ") + strategy +
                                " " + mode + " --dump " + dump);
            ASSERT_EQ(r.status, 0) << r.output;
            const Dump d = Dump::read(dump);
            std::filesystem::remove(dump);
            const bool playing = std::string(strategy) != "idle";
            EXPECT_EQ(d.withComponent("MouseCtrl") != nullptr, playing) << "the game scene runs";
            if (playing) EXPECT_GT(fieldOf(d).crops, 0) << "and the bot plays it";
        }
}

// A bought card never shows again and no card is bought before it shows: a refresh reveals
// its cards one by one, and a bot quick enough to buy and sow one the reveal had not reached
// yet (seed 1 did, near frame 4300) saw the spent card faded back in for the row's whole life.
// --invariants checks both after every frame.
TEST(Autoplay, NoCardIsBoughtUnseenAndNoSpentCardComesBack) {
    struct Case {
        const char* strategy;
        int seed;
        const char* mode;
    } cases[] = {{"sensible", 1, ""}, {"sensible", 2, ""},        {"sensible", 3, ""},
                 {"sensible", 5, ""}, {"sensible", 1, "--touch"}, {"careless", 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.strategy) + " seed " + std::to_string(c.seed) + " " + c.mode);
        auto r = runProgram(std::string("--headless --scene game --invariants --frames 14000 --autoplay ") +
                            c.strategy + " --seed " + std::to_string(c.seed) + " " + c.mode);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("shop card"), std::string::npos) << r.output;
    }
}

TEST(Autoplay, AnUnknownStrategyIsABadCommandLine) {
    for (const char* args : {"--autoplay clever", "--autoplay"}) {
        auto r = runProgram(std::string("--headless --frames 1 ") + args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find("--autoplay"), std::string::npos) << r.output;
    }
}

} // namespace

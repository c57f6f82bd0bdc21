// Recorded matches replay to the same state: a run is a function of its seed and its input,
// and --record writes down all of both that a replay needs.
#include "support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::Dump;
using testing_support::readAll;
using testing_support::runProgram;
using testing_support::tempPath;

const std::string kScripts = std::string(TERMFIELD_FIXTURES_DIR) + "/scripts";

// Runs the program and returns its dump's bytes (empty when it failed).
std::string dumpOf(const std::string& args, const std::string& name, const std::string& environment = "") {
    std::string dump = tempPath(name + ".json");
    auto r = runProgram(args + " --dump " + dump, environment);
    // A non-void function cannot use ASSERT, so after a failed run the code goes on to read the
    // dump; callers that compare two results must therefore rule out the empty string.
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    std::string bytes = readAll(dump);
    fs::remove(dump);
    return bytes;
}

TEST(Replay, TheSameSeedAndInputGiveTheSameDumpByteForByte) {
    // Separate processes: nothing may depend on where objects land in memory or on the clock.
    const std::string cases[] = {
        "--autoplay sensible --seed 11 --frames 6000",
        "--autoplay careless --touch --seed 4 --frames 6000",
        "--input " + kScripts + "/new_player.txt --frames 4000",
    };
    for (const auto& c : cases) {
        std::string first = dumpOf("--headless --scene game " + c, "twice-1");
        std::string second = dumpOf("--headless --scene game " + c, "twice-2");
        // Two runs that both failed would return two empty strings and compare equal, so emptiness
        // is ruled out first.
        ASSERT_FALSE(first.empty()) << c;
        EXPECT_TRUE(first == second) << c;
    }
}

TEST(Replay, ARecordedBotMatchReplaysWithoutTheBotToTheSameState) {
    for (const std::string mode : {"--autoplay sensible --seed 9", "--autoplay careless --touch --seed 2"}) {
        std::string rec = tempPath("bot.txt");
        std::string played =
            dumpOf("--headless --scene game --frames 5000 --record " + rec + " " + mode, "bot");
        std::string header = readAll(rec);
        // The leading newline in each pattern ties it to the start of a line, so the key cannot
        // match in the middle of one.
        EXPECT_NE(header.find("\n# version: " TERMFIELD_VERSION "\n"), std::string::npos) << header;
        EXPECT_NE(header.find("\n# seed: "), std::string::npos);
        EXPECT_NE(header.find("\n# scene: game\n"), std::string::npos);
        // Seed, scene, touch mode and length all come from the recording.
        std::string replayed = dumpOf("--headless --input " + rec, "replay");
        ASSERT_FALSE(played.empty()) << mode;
        EXPECT_TRUE(played == replayed) << mode;

        // The command line still has the last word.
        std::string reseeded = dumpOf("--headless --input " + rec + " --seed 12345", "reseeded");
        // The same input under seed 12345 has to end in another state, which shows that the
        // equality above depends on the recorded seed and that --seed overrides it.
        EXPECT_FALSE(played == reseeded) << mode;
        fs::remove(rec);
    }
}

TEST(Replay, AReplayRunsOnTheRecordedSettingsAndStoresNothing) {
    // The demo counts its runs in the settings: the recording starts from 40.
    std::string recorded = tempPath("recorded-config"), replaying = tempPath("replaying-config");
    fs::create_directories(recorded + "/termfield");
    std::ofstream(recorded + "/termfield/settings.json") << "{ \"demoRuns\": 40 }";
    std::string rec = tempPath("demo.txt");
    std::string played = dumpOf("--headless --scene demo --frames 30 --record " + rec, "demo-played",
                                "XDG_CONFIG_HOME=" + recorded);
    // The language the run showed (here the locale's, since none is stored) goes with it.
    EXPECT_NE(readAll(rec).find("\n# settings: demoRuns=40 isEnglish="), std::string::npos) << readAll(rec);

    std::string replayed =
        dumpOf("--headless --input " + rec, "demo-replayed", "XDG_CONFIG_HOME=" + replaying);
    EXPECT_TRUE(played == replayed);
    EXPECT_FALSE(fs::exists(replaying + "/termfield/settings.json")) << "the player's settings are untouched";
    fs::remove_all(recorded);
    fs::remove_all(replaying);
    fs::remove(rec);
}

TEST(Replay, LookOnlySettingsDoNotChangeTheMatch) {
    // Screen shake and damage numbers draw from the looks' random stream: with them on or off
    // the locusts, the shop and so the bot's every gesture come out the same.
    std::string script[2];
    // Both passes share the seed, the bot and the length of 8000 frames; only the two look
    // settings differ, 0 in the first pass and 1 in the second, each in its own config folder.
    for (int on = 0; on < 2; ++on) {
        std::string config = tempPath("looks-" + std::to_string(on)), rec = tempPath("looks.txt");
        fs::create_directories(config + "/termfield");
        std::ofstream(config + "/termfield/settings.json")
            << "{ \"screenShake\": " << on << ", \"damageNumbers\": " << on << " }";
        auto r =
            runProgram("--headless --scene game --autoplay sensible --seed 3 --frames 8000 --record " + rec,
                       "XDG_CONFIG_HOME=" + config);
        ASSERT_EQ(r.status, 0) << r.output;
        script[on] = readAll(rec);
        script[on].erase(script[on].find("# settings:"),
                         script[on].find('\n', script[on].find("# settings:")));
        fs::remove_all(config);
        fs::remove(rec);
    }
    // Two nearly empty recordings would match as well; more than 40 lines in the first means there
    // is enough in it to compare.
    EXPECT_GT(std::count(script[0].begin(), script[0].end(), '\n'), 40) << script[0];
    EXPECT_TRUE(script[0] == script[1]) << "the bot played differently";
}

TEST(Replay, TheRecordedDateDecidesTheTitlesSeason) {
    struct Case {
        const char* today;
        int season;
    } cases[] = {{"07-01", 1}, {"01-15", 3}, {"03-20", 0}};
    for (auto& c : cases) {
        std::string script = tempPath("dated.txt");
        // A hand-written recording: the date to play under, no settings, and an end event at 0.5
        // seconds, which has to stop the run because no --frames is given.
        std::ofstream(script) << "# today: " << c.today << "\n# settings:\n0.5 end\n";
        std::string dump = tempPath("dated.json");
        auto r = runProgram("--headless --scene title --input " + script + " --dump " + dump);
        ASSERT_EQ(r.status, 0) << r.output;
        auto d = Dump::read(dump);
        const auto& seasons = (*d.withComponent("TitleBackdrop"))["components"]["TitleBackdrop"]["seasons"];
        ASSERT_EQ(seasons.size(), 4u);
        // The list holds object ids in season order, so for 07-01 index 1 must be active and 0, 2
        // and 3 must not be.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((*d.byId(seasons[i]))["active"], i == c.season) << c.today << " season " << i;
        // The end event's 0.5 seconds at 60 frames a second come to 30 frames.
        EXPECT_EQ(d.j["frame"], 30) << "the end event stops the run";
        fs::remove(script);
        fs::remove(dump);
    }
}

TEST(Replay, BadRecordingsAndPlacesFailBeforeTheRun) {
    std::string script = tempPath("bad-header.txt");
    std::ofstream(script) << "# seed: many\n0 end\n";
    struct Case {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--headless --frames 1 --record /nonexistent-termfield/rec.txt", 1, "there is no folder"},
        {"--headless --frames 1 --record", 2, "--record needs a value"},
        {"--headless --frames 1 --record /tmp", 1, "cannot write the recording to /tmp: /tmp is a folder"},
        {"--headless --frames 1 --input " + script, 2, script + ":1: seed expects a whole number"},
    };
    for (auto& c : cases) {
        auto r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    fs::remove(script);
}

TEST(Replay, AStoppedRecordingIsFinishedAndReplaysToTheSameState) {
    std::string rec = tempPath("stopped.txt"), dump = tempPath("stopped.json");
    // No --frames: the run goes on until it is told to stop, a moment after it began recording.
    auto r = runProgram("--headless --scene game --autoplay sensible --record " + rec + " --dump " + dump +
                        " & pid=$!; for i in $(seq 400); do [ -e " + rec +
                        ".tmp$pid ] && break; sleep 0.05; done; sleep 0.3; kill -TERM $pid; wait $pid");
    ASSERT_EQ(r.status, 0) << r.output;
    for (auto& e : fs::directory_iterator(fs::path(rec).parent_path()))
        EXPECT_FALSE(e.path().string().starts_with(rec + ".tmp")) << e.path() << " is left behind";
    std::string script = readAll(rec);
    EXPECT_TRUE(script.ends_with(" end\n")) << script.substr(script.size() > 200 ? script.size() - 200 : 0);
    std::string played = readAll(dump);
    EXPECT_TRUE(played == dumpOf("--headless --input " + rec, "stopped-replay"));
    fs::remove(rec);
    fs::remove(dump);
}

} // namespace

namespace {

TEST(Replay, ARecordingCutBeforeItsEndStopsASecondAfterItsLastEventWithAWarning) {
    std::string rec = tempPath("cut.txt"), dump = tempPath("cut.json");
    auto r = runProgram("--headless --scene game --frames 120 --autoplay careless --record " + rec);
    ASSERT_EQ(r.status, 0) << r.output;
    std::string whole = readAll(rec);
    ASSERT_TRUE(whole.ends_with(" end\n")) << whole;
    // Cut after the last whole event line: the end line is lost.
    std::string cut = whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);
    double last = std::stod(cut.substr(cut.rfind('\n', cut.size() - 2) + 1));
    std::ofstream(rec, std::ios::trunc) << cut;
    auto replay = runProgram("--headless --input " + rec + " --dump " + dump);
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("has no \"end\" line"), std::string::npos) << replay.output;
    Dump d = Dump::read(dump);
    // Frames begin every 1/60 s; the run stops before the first one that begins a second or
    // more after the last event.
    EXPECT_NEAR(d.j["time"].get<double>(), last + 1.0, 1.0 / 60 + 1e-6) << d.j["time"];
    // A hand-written script (no header) without an end goes on as long as --frames says.
    auto handWritten = runProgram("--headless --frames 150 --input " + kScripts + "/new_player.txt");
    EXPECT_EQ(handWritten.output.find("has no \"end\""), std::string::npos) << handWritten.output;
    fs::remove(rec);
    fs::remove(dump);
}

TEST(Replay, AnInputScriptThatCannotBeReadIsAnErrorNotAnEmptyScript) {
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        // Opens, then every read fails with an I/O error, as a failing disk's would.
        {"/proc/self/mem", "cannot read the input script (Input/output error)"},
        // Never ends: read up to a size no script reaches.
        {"/dev/zero", "is larger than 256 MB"},
    };
    for (const auto& c : cases) {
        auto r = runProgram(std::string("--headless --frames 5 --input ") + c.file);
        EXPECT_EQ(r.status, 2) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string(c.file) + ": " + c.says), std::string::npos) << r.output;
    }
}

} // namespace

// The balance tool: the figures it reads from match dumps, the table and summary it writes,
// the chart, and how it reports matches that crash or leave a bad dump.
#include "chart.h"
#include "match_record.h"
#include "runner.h"
#include "table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A temporary path of this process's own, so suites run in other clones at the same time never
// share a folder.
fs::path ownTempPath(const std::string& name) {
    // The same name gives the same path throughout the process, so each test passes a name of its
    // own. The path is only computed here; the caller creates it and removes it.
    return fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

// The slash at the end lets the tests append a bare file name.
const std::string kFixtures = std::string(TERMFIELD_FIXTURES_DIR) + "/balance/";

// A file that cannot be opened reads as an empty string and raises no error, so a missing output
// shows up in the expectation made on the text.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at newlines. A newline at the very end adds no empty entry ("a\nb\n" gives two lines), so
// the size can be compared directly with the number of rows written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// What one fixture must read as. hasStats tells whether the counters that come only from the match
// statistics are expected to be filled.
struct DumpCase {
    const char* file;
    const char* outcome;
    int year, termOfYear;
    double length;
    bool hasStats;
};

TEST(BalanceDump, ReadsOutcomeCalendarAndLengthFromEachKindOfDump) {
    const DumpCase cases[] = {
        // The match statistics give the outcome and its moment.
        {"won_with_stats.json", "win", 5, 19, 1151.25, true},
        // Without them the win rule decides (a boss still alive: lost) and the calendar's clock,
        // which stops with the match, is its length.
        {"lost_without_stats.json", "loss", 2, 6, 291.5, false},
        {"unfinished.json", "none", 1, 1, 10.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = balance::readDumpFile(kFixtures + c.file);
        // Fatal, because the fields of a record that failed to read would only add misleading
        // mismatches.
        ASSERT_FALSE(r.failed()) << r.error;
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.year, c.year);
        EXPECT_EQ(r.termOfYear, c.termOfYear);
        EXPECT_DOUBLE_EQ(r.length, c.length);
        // kills stands in for the optional counters here: it has a value with match statistics and
        // none without them.
        EXPECT_EQ(r.kills.has_value(), c.hasStats);
    }
    const auto won = balance::readDumpFile(kFixtures + "won_with_stats.json");
    EXPECT_EQ(*won.coinsEarned, 2400);
    EXPECT_EQ(*won.coinsSpent, 2260);
    EXPECT_EQ(*won.kills, 310);
    EXPECT_EQ(*won.bosses, 15);
    EXPECT_EQ(*won.cropsLost, 6);
    EXPECT_EQ(won.kindsBought.at("corn"), 3);
    // The size must hold before the entries are indexed, so this check is fatal while those around
    // it are not.
    ASSERT_EQ(won.timeline.size(), 4u);
    EXPECT_EQ(won.timeline[2].coin, 15);
    EXPECT_EQ(won.timeline[2].enemies, 2);
}

struct BadCase {
    const char* text;
    const char* error;
};

TEST(BalanceDump, SaysWhatIsWrongWithABadDump) {
    // The three objects below carry the components a dump needs even without statistics. Each case
    // leaves one out or spoils one field, so that a single thing is wrong with it.
    const std::string hand = R"({"name": "Hand", "components": {"MouseCtrl": {"coin": 1, "isOver": true}}})";
    const std::string calendar =
        R"({"name": "BackGround", "components": {"SeasonCtrl": {"year": 1, "terms": 4, "gameTimer": 40}}})";
    const std::string spawner =
        R"({"name": "EnemyIns", "components": {"EnemyIns": {"isEnd": false, "_boss": []}}})";
    auto dump = [&](const std::string& objects) { return R"({"time": 40, "objects": [)" + objects + "]}"; };
    // Fills in the counters and leaves outcome and timeline to the caller, whose text is pasted in
    // as the last fields of the component.
    auto stats = [](const std::string& fields) {
        return R"({"name": "MatchStats", "components": {"MatchStats": {"coinsEarned": 1, "coinsSpent": 1,
            "enemiesDefeated": 0, "bossesBeaten": 0, "cropsGrown": 0, "cropsMerged": 0, "cropsLost": 0,
            "kindsBought": {}, "outcomeTime": 40, )" +
               fields + "}}}";
    };
    // Complete without statistics, so an error in a case built on it must come from the MatchStats
    // object added to it.
    const std::string good = hand + "," + calendar + "," + spawner;
    // Each pair holds the dump's text and a part of the message it must produce.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[1, 2]", "not a JSON object"},
        {R"({"time": 1})", "no \"objects\" list"},
        {dump(hand + "," + spawner), "no object carries SeasonCtrl"},
        {dump(calendar + "," + spawner), "no object carries MouseCtrl"},
        {dump(R"({"components": {"MouseCtrl": {"coin": "many", "isOver": true}}},)" + calendar + "," +
              spawner),
         "MouseCtrl.coin is not an integer"},
        {dump(good + "," + stats(R"("outcome": "maybe", "timeline": [])")),
         "MatchStats.outcome is \"maybe\""},
        {dump(good + "," + stats(R"("outcome": "lost", "timeline": [{"time": 1, "year": 1, "term": 1}])")),
         "MatchStats.timeline[0].coin is missing"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        try {
            // readDump reports by throwing, while readDumpFile puts the message in the record's
            // error. A typing slip in a case's own JSON throws the parser's exception, which is
            // not a runtime_error, so it escapes the catch below and fails the test instead of
            // passing for a reported error.
            balance::readDump(nlohmann::json::parse(text));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
    // Files: none at all, empty, cut off.
    const fs::path dir = ownTempPath("termfield_balance_bad");
    fs::create_directories(dir);
    std::ofstream(dir / "empty.json").close();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read back.
    std::ofstream(dir / "cut.json") << R"({"objects": [)";
    EXPECT_NE(balance::readDumpFile((dir / "none.json").string()).error.find("no dump written"),
              std::string::npos);
    EXPECT_NE(balance::readDumpFile((dir / "empty.json").string()).error.find("empty dump"),
              std::string::npos);
    EXPECT_NE(balance::readDumpFile((dir / "cut.json").string()).error.find("malformed dump"),
              std::string::npos);
    fs::remove_all(dir);
}

// A made-up match with the same running costs each time: 1000 game seconds in 2 wall seconds and 1
// processor second. The optional counters stay unset.
balance::MatchRecord record(const std::string& strategy, unsigned seed, const std::string& outcome, int year,
                            double length) {
    balance::MatchRecord r;
    r.strategy = strategy;
    r.seed = seed;
    r.outcome = outcome;
    r.year = year;
    r.length = length;
    r.simulated = 1000;
    r.wallSeconds = 2;
    r.cpuSeconds = 1;
    return r;
}

TEST(BalanceTable, OneRowPerMatchAndASummaryPerStrategy) {
    std::vector<balance::MatchRecord> records = {
        balance::readDumpFile(kFixtures + "won_with_stats.json"),
        balance::readDumpFile(kFixtures + "lost_without_stats.json"),
        record("sensible", 3, "loss", 3, 600),
        record("sensible", 4, "win", 5, 1150),
        record("careless", 1, "loss", 2, 300),
        record("careless", 2, "loss", 3, 500),
    };
    // A dump does not say which strategy or seed produced it, so these are set by hand, and the
    // times below are given the values that record() uses.
    records[0].strategy = records[1].strategy = "sensible";
    records[0].seed = 1;
    records[1].seed = 2;
    records[0].wallSeconds = records[1].wallSeconds = 2;
    records[0].cpuSeconds = records[1].cpuSeconds = 1;
    // The error text is what marks the match as failed. Its outcome and its zero year and length
    // must not reach the table, which prints "failed" and blanks in their place.
    balance::MatchRecord crashed = record("careless", 3, "none", 0, 0);
    crashed.error = "killed by signal 11 (Segmentation fault)";
    records.push_back(crashed);

    std::ostringstream csv;
    balance::writeMatchesCsv(csv, records);
    const auto rows = lines(csv.str());
    ASSERT_EQ(rows.size(), 1 + records.size());
    // 17 commas make 18 columns. Counting raw commas works because no field in these rows contains
    // one.
    for (const auto& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 17) << row;
    EXPECT_EQ(rows[0].substr(0, 38), "strategy,seed,outcome,year,term,length");
    // The won match with its counters; the old-format loss leaves the counters empty.
    EXPECT_EQ(rows[1],
              "sensible,1,win,5,19,1151.2,2400,2260,140,310,15,40,12,6,bamboo:1 corn:3 wheat:5,2.000,1.000,");
    // The 7 stands where the won match has 140, the 2400 coins earned less the 2260 spent. That
    // column is filled even without statistics.
    EXPECT_EQ(rows[2], "sensible,2,loss,2,6,291.5,,,7,,,,,,,2.000,1.000,");
    // The crash keeps its row, with the reason.
    EXPECT_EQ(rows[7], "careless,3,failed,,,,,,,,,,,,,2.000,1.000,killed by signal 11 (Segmentation fault)");

    // The strategies are expected in the order they first appear in the records, not by name:
    // "careless" would sort ahead of "sensible".
    const auto summaries = balance::summarise(records);
    ASSERT_EQ(summaries.size(), 2u);
    const auto& sensible = summaries[0];
    EXPECT_EQ(sensible.strategy, "sensible");
    EXPECT_EQ(sensible.matches, 4);
    EXPECT_EQ(sensible.wins, 2);
    EXPECT_DOUBLE_EQ(sensible.winRate(), 0.5);
    EXPECT_DOUBLE_EQ(sensible.yearReached.median, 4); // years 2, 3, 5, 5
    // Sorted, the lengths are 291.5, 600, 1150 and 1151.25; the median lies midway between the
    // middle two, at 875.
    EXPECT_DOUBLE_EQ(sensible.length.median, (600 + 1150) / 2.0);
    const auto& careless = summaries[1];
    // Three careless records went in, but the crash counts under failed and not under matches.
    EXPECT_EQ(careless.matches, 2);
    EXPECT_EQ(careless.failed, 1);
    EXPECT_EQ(careless.wins, 0);
    // The losses came in years 2 and 3. Counting the crash's year 0 as well would pull the median
    // down to 2.
    EXPECT_DOUBLE_EQ(careless.lossYear.median, 2.5);
    EXPECT_DOUBLE_EQ(careless.speed, 500);     // 2000 game seconds in 4 wall seconds
    EXPECT_DOUBLE_EQ(careless.cpuSpeed, 1000); // and in 2 seconds of processor time

    std::ostringstream summary;
    balance::writeSummaryCsv(summary, summaries);
    const auto summaryRows = lines(summary.str());
    ASSERT_EQ(summaryRows.size(), 3u);
    EXPECT_EQ(summaryRows[1].substr(0, 26), "sensible,4,0,2,0.500,0,4.0");
    EXPECT_EQ(summaryRows[2].substr(0, 26), "careless,2,1,0,0.000,0,2.5");

    std::ostringstream markdown;
    balance::writeSummaryMarkdown(markdown, records, summaries);
    const std::string md = markdown.str();
    // The brackets hold the quartiles of the years 2, 3, 5, 5. The lower one lies three quarters
    // of the way from 2 to 3, at 2.75, printed as 2.8.
    EXPECT_NE(md.find("| sensible | 4 | 2 (50%) | 4.0 [2.8-5.0] |"), std::string::npos) << md;
    // Lost in years 1 to 5, won, unfinished.
    EXPECT_NE(md.find("| sensible | 0 | 1 | 1 | 0 | 0 | 2 | 0 |"), std::string::npos) << md;
    // The row adds up to 2, so the crashed match is in none of its columns.
    EXPECT_NE(md.find("| careless | 0 | 1 | 1 | 0 | 0 | 0 | 0 |"), std::string::npos) << md;
}

TEST(BalanceTable, QuotesFieldsAndTakesQuantilesBetweenValues) {
    EXPECT_EQ(balance::csvField("plain"), "plain");
    EXPECT_EQ(balance::csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(balance::csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    // The input is unsorted on purpose. In order, the middle falls between 2 and 3.
    EXPECT_DOUBLE_EQ(balance::quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(balance::quantile({1, 2, 3, 4, 5}, 0.25), 2);
    EXPECT_DOUBLE_EQ(balance::quantile({7}, 0.75), 7);
    // No values give 0 instead of an error.
    EXPECT_DOUBLE_EQ(balance::quantile({}, 0.5), 0);
}

TEST(BalanceChart, DrawsEveryPanelWithRoundTicks) {
    std::vector<balance::MatchRecord> records = {balance::readDumpFile(kFixtures + "won_with_stats.json"),
                                                 record("careless", 1, "loss", 2, 300)};
    records[0].strategy = "sensible";
    // The angle brackets in the title check that text is escaped before it goes into the SVG.
    const std::string svg = balance::chartSvg(records, "Balance <test>");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The 19:11 is the won match's 1151.25 seconds: 19 minutes take 1140 and leave 11.
    for (const char* title :
         {"Coins in the purse", "Enemies on the field", "Matches not yet lost", "How the matches ended",
          "Balance &lt;test&gt;", "sensible: 1 of 1 won, matches last 19:11"})
        EXPECT_NE(svg.find(title), std::string::npos) << title;
    // A bad coordinate would be printed as one of these words. The search covers the whole
    // picture, so a label containing these letters would fail too.
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // A fifth of 140 is 28, which is widened to a step of 50, and the ticks run on to 150 to cover
    // the top value.
    EXPECT_EQ(balance::niceTicks(0, 140, 5), (std::vector<double>{0, 50, 100, 150}));
    EXPECT_EQ(balance::niceTicks(0, 100, 5), (std::vector<double>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(balance::niceTicks(0, 3, 5), (std::vector<double>{0, 1, 2, 3}));
}

TEST(BalanceRunner, TellsHowEachProgramEnded) {
    const fs::path dir = ownTempPath("termfield_balance_runner");
    fs::create_directories(dir);
    const std::vector<balance::Job> jobs = {
        {{"/bin/sh", "-c", "echo fine; exit 0"}, (dir / "0.log").string()},
        {{"/bin/sh", "-c", "echo about to fail >&2; exit 3"}, (dir / "1.log").string()},
        {{"/bin/sh", "-c", "kill -SEGV $$"}, (dir / "2.log").string()},
        {{"/no/such/program"}, (dir / "3.log").string()},
        {{"/bin/sh", "-c", "echo \"$BALANCE_TEST\""}, (dir / "4.log").string()},
        {{"/bin/sh", "-c", "exec sleep 30"}, (dir / "5.log").string()},
    };
    // The last argument is the time limit in seconds, which only the sleeping job exceeds. That
    // job uses exec so that the sleep replaces the shell and is itself the process to be stopped.
    const auto results = balance::runAll(jobs, 2, {"BALANCE_TEST=passed on"}, 0.5);
    ASSERT_EQ(results.size(), jobs.size());
    EXPECT_TRUE(results[0].ok());
    EXPECT_EQ(results[1].reason(), "exit status 3");
    // The job wrote this to standard error, so the log must hold that stream too.
    EXPECT_EQ(balance::lastLine(jobs[1].log), "about to fail");
    // Only the start is compared, since a description of the signal may follow the number.
    EXPECT_EQ(results[2].reason().rfind("killed by signal 11", 0), 0u) << results[2].reason();
    // posix_spawn may start the child and have it fail to exec (status 127) or refuse at once.
    EXPECT_FALSE(results[3].ok());
    EXPECT_EQ(balance::lastLine(jobs[4].log), "passed on");
    EXPECT_EQ(results[5].reason(), "timed out after 0.5 s");
    // A loose bound for slow machines, yet well under the 30 seconds the job would sleep if it
    // were waited for.
    EXPECT_LT(results[5].wallSeconds, 10);
    fs::remove_all(dir);
}

// The whole tool against a stand-in game whose seeds win, crash, cut their dump short, fail
// and write nothing: every bad match is named with its seed and reason and kept in the table.
TEST(BalanceTool, ReportsEveryFailedMatchBySeedAndReason) {
    const fs::path out = ownTempPath("termfield_balance_tool");
    fs::remove_all(out);
    // The tool's messages go to a file beside the output folder, not inside it: the shell opens
    // that file before the tool starts, when the folder has just been removed.
    const std::string command = std::string(TERMFIELD_BALANCE) + " --program " + kFixtures +
                                "fake_game.sh --strategies sensible --seeds 1-6 -j 3 --out " + out.string() +
                                " > " + (out.string() + ".txt") + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = readText(out.string() + ".txt");
    for (const char* expected :
         {"sensible seed 2 failed: killed by signal 11", "sensible seed 3 failed: malformed dump",
          "sensible seed 4 failed: exit status 2", "termfield: error: content error: bad scene",
          "sensible seed 5 failed: no dump written", "4 matches failed"})
        EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
    const auto rows = lines(readText(out / "matches.csv"));
    // A header and six seeds. Row n belongs to seed n, whichever match ends first.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].substr(0, 19), "sensible,1,win,5,19");
    EXPECT_EQ(rows[2].substr(0, 18), "sensible,2,failed,");
    EXPECT_EQ(rows[6].substr(0, 19), "sensible,6,loss,2,6");
    EXPECT_TRUE(fs::exists(out / "chart.svg"));
    // Of six seeds two finished and four failed. The win rate is taken over the finished ones, so
    // one win gives 0.500.
    EXPECT_NE(readText(out / "summary.csv").find("sensible,2,4,1,0.500"), std::string::npos);
    fs::remove_all(out);
    fs::remove(out.string() + ".txt");
}

// The real game, played idle: the tool reads its dump (the match statistics included) and
// finds the match lost at the 40-second grace in the first year.
TEST(BalanceTool, ReadsTheGamesOwnDumps) {
    const fs::path out = ownTempPath("termfield_balance_idle");
    fs::remove_all(out);
    const std::string command = std::string(TERMFIELD_BALANCE) +
                                " --strategies idle --seeds 1-2 -j 2 --out " + out.string() +
                                " > /dev/null 2>&1";
    // A raw status of 0 means the tool exited normally with code 0, as it should when no match
    // failed.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto rows = lines(readText(out / "matches.csv"));
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : {rows[1], rows[2]}) {
        EXPECT_EQ(row.rfind("idle,", 0), 0u) << row;
        EXPECT_NE(row.find(",loss,1,4,40.0,"), std::string::npos) << row;
        // Five zero counters, then an empty field where a match that bought crops lists their
        // kinds.
        EXPECT_NE(row.find(",0,0,0,0,0,,"), std::string::npos) << "no kills, bosses or crops: " << row;
    }
    EXPECT_FALSE(fs::exists(out / "runs" / "idle-1.json")) << "dumps of good matches are not kept";
    fs::remove_all(out);
}

} // namespace

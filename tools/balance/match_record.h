// One match as the balance tool sees it: what the game's end-of-run dump says about the
// outcome, the calendar, the purse and the match statistics, read into plain numbers.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace balance {

// One point of the match's course: the calendar, the purse and the field at that moment.
struct Sample {
    double time = 0; // game seconds since the match began
    int year = 0;
    int term = 0; // terms begun since the match began
    int coin = 0;
    int enemies = 0;
    int crops = 0;
};

struct MatchRecord {
    std::string strategy;
    unsigned seed = 0;
    // "win", "loss", or "none" when the run stopped before the match ended.
    std::string outcome = "none";
    int year = 0;         // year reached
    int termOfYear = 0;   // 1 to 24 within that year
    int terms = 0;        // terms begun in all
    double length = 0;    // game seconds from the start to the outcome (or to the end of the run)
    double simulated = 0; // game seconds the whole run simulated (the dump's clock)
    int finalCoin = 0;
    // Counters the game keeps over the match; absent in dumps of builds without them.
    std::optional<int> coinsEarned, coinsSpent, kills, bosses, cropsGrown, cropsMerged, cropsLost;
    std::map<std::string, int> kindsBought;
    std::vector<Sample> timeline;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    // Why this match has no figures (a crash, a bad dump); empty when it has.
    std::string error;

    bool failed() const { return !error.empty(); }
};

// Reads the figures of a match from a parsed dump. Throws std::runtime_error naming the
// object or field that is missing or of the wrong type.
MatchRecord readDump(const nlohmann::json& dump);

// Reads a dump file; a missing, empty or malformed file gives a record whose error says why.
MatchRecord readDumpFile(const std::string& path);

} // namespace balance

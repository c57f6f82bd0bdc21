// The balance table: one CSV row per match, and a summary per strategy.
#pragma once

#include "match_record.h"

#include <ostream>
#include <string>
#include <vector>

namespace balance {

// Lower, middle and upper quartile of a set of values (all 0 for none).
struct Spread {
    double low = 0, median = 0, high = 0;
    int count = 0;
};
// The value at fraction q (0..1) of the sorted values, interpolated between neighbours.
double quantile(std::vector<double> values, double q);
Spread spread(const std::vector<double>& values);

struct StrategySummary {
    std::string strategy;
    int matches = 0; // with figures
    int failed = 0;  // crashed, timed out or left a bad dump
    int wins = 0;
    int unfinished = 0; // ran out of frames before an outcome
    Spread yearReached;
    Spread lossYear; // year reached by the matches that were lost
    Spread length;   // match length in game seconds
    Spread kills;
    Spread coinsEarned;
    double speed = 0;    // game seconds per wall second over all its runs
    double cpuSpeed = 0; // game seconds per second of processor time

    double winRate() const { return matches ? double(wins) / matches : 0; }
};

// Summaries in the order the strategies first appear in `records`.
std::vector<StrategySummary> summarise(const std::vector<MatchRecord>& records);

// The per-match table. Counters the dumps lack are left empty; a failed match keeps its row
// with outcome "failed" and the reason in the last column.
void writeMatchesCsv(std::ostream& out, const std::vector<MatchRecord>& records);
void writeSummaryCsv(std::ostream& out, const std::vector<StrategySummary>& summaries);
// The summary as a text table for the terminal.
void printSummary(std::ostream& out, const std::vector<StrategySummary>& summaries);

// The summary and how the matches ended (lost in which year, won) as Markdown tables.
void writeSummaryMarkdown(std::ostream& out, const std::vector<MatchRecord>& records,
                          const std::vector<StrategySummary>& summaries);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

} // namespace balance

/*
 * Turns match records into per-strategy statistics and prints them as CSV, Markdown or aligned
 * text. summarise groups the records by strategy name and reduces their figures to quartiles
 * through spread and quantile; the summary writers format the result. The per-match CSV works from
 * the records directly, while the Markdown writer needs both, since it counts the losses by year
 * itself. Failed matches are counted but add nothing to the statistics.
 */
#include "table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balance {
namespace {

std::string fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// An absent counter becomes an empty cell, which keeps it distinct from a counted 0.
std::string optional(const std::optional<int>& v) {
    return v ? std::to_string(*v) : "";
}

// Joins the purchases as "name:count" pairs with spaces between them, in the map's key order, so
// equal purchases give equal text.
std::string kinds(const std::map<std::string, int>& bought) {
    std::string text;
    for (const auto& [kind, count] : bought) {
        if (!text.empty()) text += ' ';
        text += kind + ":" + std::to_string(count);
    }
    return text;
}

// Gives the median and then the quartiles, such as "3.0 [2.0-4.0]". An empty spread shows "-",
// because its zeros are not measurements.
std::string spreadText(const Spread& s, int decimals) {
    if (!s.count) return "-";
    return fixed(s.median, decimals) + " [" + fixed(s.low, decimals) + "-" + fixed(s.high, decimals) + "]";
}

} // namespace

// Takes its own copy because it has to sort. The values may come in any order.
double quantile(std::vector<double> values, double q) {
    // Must come first: size() - 1 on an empty vector would wrap round to a huge index.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The fractional position among the sorted values. For 1, 2, 3, 4 and q = 0.25 it is 0.75, so
    // the result lies three quarters of the way from 1 to 2: 1.75.
    const double at = q * double(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q = 1 the position is the last element, which has no upper neighbour, so the index is
    // held there.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

Spread spread(const std::vector<double>& values) {
    return {quantile(values, 0.25), quantile(values, 0.5), quantile(values, 0.75), int(values.size())};
}

// First collects the distinct names in order of appearance, then goes through all the records once
// per name. The repeated scans keep the first-seen order without a separate index.
std::vector<StrategySummary> summarise(const std::vector<MatchRecord>& records) {
    std::vector<std::string> order;
    for (const auto& r : records)
        if (std::find(order.begin(), order.end(), r.strategy) == order.end()) order.push_back(r.strategy);
    std::vector<StrategySummary> out;
    for (const auto& name : order) {
        StrategySummary s;
        s.strategy = name;
        std::vector<double> years, lossYears, lengths, kills, earned;
        double simulated = 0, wall = 0, cpu = 0;
        for (const auto& r : records) {
            if (r.strategy != name) continue;
            // A failed match has no figures, so it leaves before the match count; matches and
            // failed therefore never overlap.
            if (r.failed()) {
                ++s.failed;
                continue;
            }
            ++s.matches;
            if (r.outcome == "win") ++s.wins;
            if (r.outcome == "none") ++s.unfinished;
            years.push_back(r.year);
            // The loss years are a subset of the years above, which also take in wins and
            // unfinished matches.
            if (r.outcome == "loss") lossYears.push_back(r.year);
            lengths.push_back(r.length);
            // Records without the counter are left out instead of counting as 0, so this spread's
            // count can be smaller than the number of matches.
            if (r.kills) kills.push_back(*r.kills);
            if (r.coinsEarned) earned.push_back(*r.coinsEarned);
            simulated += r.simulated;
            wall += r.wallSeconds;
            cpu += r.cpuSeconds;
        }
        s.yearReached = spread(years);
        s.lossYear = spread(lossYears);
        s.length = spread(lengths);
        s.kills = spread(kills);
        s.coinsEarned = spread(earned);
        // Divides the totals instead of averaging the ratios, so long runs weigh more. Two matches
        // of 1000 game seconds taking 1 s and 3 s give 2000 / 4 = 500, not the mean of 1000 and
        // 333. A zero total gives 0.
        s.speed = wall > 0 ? simulated / wall : 0;
        s.cpuSpeed = cpu > 0 ? simulated / cpu : 0;
        out.push_back(s);
    }
    return out;
}

// Inside a quoted field a quote is written twice: a"b becomes "a""b". Text without special
// characters is returned as it is.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void writeMatchesCsv(std::ostream& out, const std::vector<MatchRecord>& records) {
    out << "strategy,seed,outcome,year,term,length_s,coins_earned,coins_spent,final_coin,kills,bosses,"
           "crops_grown,crops_merged,crops_lost,kinds_bought,wall_s,cpu_s,error\n";
    for (const auto& r : records) {
        out << csvField(r.strategy) << ',' << r.seed << ',';
        // The run of commas stands for the empty columns from year to kinds_bought, so that the
        // times and the error land under their headings. Adding a column to the header means
        // changing this run as well as the full row below.
        if (r.failed()) {
            out << "failed,,,,,,,,,,,,," << fixed(r.wallSeconds, 3) << ',' << fixed(r.cpuSeconds, 3) << ','
                << csvField(r.error) << '\n';
            continue;
        }
        // These values must follow the header's order. The comma at the end of the row leaves the
        // error column empty.
        out << r.outcome << ',' << r.year << ',' << r.termOfYear << ',' << fixed(r.length, 1) << ','
            << optional(r.coinsEarned) << ',' << optional(r.coinsSpent) << ',' << r.finalCoin << ','
            << optional(r.kills) << ',' << optional(r.bosses) << ',' << optional(r.cropsGrown) << ','
            << optional(r.cropsMerged) << ',' << optional(r.cropsLost) << ','
            << csvField(kinds(r.kindsBought)) << ',' << fixed(r.wallSeconds, 3) << ','
            << fixed(r.cpuSeconds, 3) << ",\n";
    }
}

// The loss year, kills and coins stay blank when their spread holds no values; the year and length
// columns print 0.0 in that case.
void writeSummaryCsv(std::ostream& out, const std::vector<StrategySummary>& summaries) {
    out << "strategy,matches,failed,wins,win_rate,unfinished,year_median,year_q1,year_q3,loss_year_median,"
           "length_median_s,length_q1_s,length_q3_s,kills_median,coins_earned_median,game_s_per_wall_s,"
           "game_s_per_cpu_s\n";
    for (const auto& s : summaries) {
        out << csvField(s.strategy) << ',' << s.matches << ',' << s.failed << ',' << s.wins << ','
            << fixed(s.winRate(), 3) << ',' << s.unfinished << ',' << fixed(s.yearReached.median, 1) << ','
            << fixed(s.yearReached.low, 1) << ',' << fixed(s.yearReached.high, 1) << ','
            << (s.lossYear.count ? fixed(s.lossYear.median, 1) : "") << ',' << fixed(s.length.median, 1)
            << ',' << fixed(s.length.low, 1) << ',' << fixed(s.length.high, 1) << ','
            << (s.kills.count ? fixed(s.kills.median, 1) : "") << ','
            << (s.coinsEarned.count ? fixed(s.coinsEarned.median, 1) : "") << ',' << fixed(s.speed, 0) << ','
            << fixed(s.cpuSpeed, 0) << '\n';
    }
}

void writeSummaryMarkdown(std::ostream& out, const std::vector<MatchRecord>& records,
                          const std::vector<StrategySummary>& summaries) {
    out << "| strategy | matches | won | year reached, median [quartiles] | match length s, median "
           "[quartiles] | kills, median | coins earned, median | failed |\n"
           "|---|---:|---:|---|---|---:|---:|---:|\n";
    for (const auto& s : summaries)
        out << "| " << s.strategy << " | " << s.matches << " | " << s.wins << " ("
            << fixed(100 * s.winRate(), 0) << "%) | " << spreadText(s.yearReached, 1) << " | "
            << spreadText(s.length, 0) << " | " << (s.kills.count ? fixed(s.kills.median, 0) : "-") << " | "
            << (s.coinsEarned.count ? fixed(s.coinsEarned.median, 0) : "-") << " | " << s.failed << " |\n";
    out << "\n| strategy | lost in year 1 | year 2 | year 3 | year 4 | year 5 | won | unfinished |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& s : summaries) {
        // Slots 0 to 4 hold losses in years 1 to 5, slot 5 wins and slot 6 unfinished matches, in
        // the order of the table's columns. The year is clamped to keep the index in range: a loss
        // in year 7 goes to slot 4, one in year 0 to slot 0.
        int counts[7] = {};
        for (const auto& r : records) {
            if (r.strategy != s.strategy || r.failed()) continue;
            if (r.outcome == "win")
                ++counts[5];
            else if (r.outcome == "none")
                ++counts[6];
            else
                ++counts[std::clamp(r.year, 1, 5) - 1];
        }
        out << "| " << s.strategy;
        for (int c : counts)
            out << " | " << c;
        out << " |\n";
    }
}

void printSummary(std::ostream& out, const std::vector<StrategySummary>& summaries) {
    char line[256];
    // The widths here must match those of the rows below. The speed column is 9 wide here and 8
    // there, because the row adds an "x" after the number.
    std::snprintf(line, sizeof line, "%-10s %7s %6s %8s %-16s %-22s %-16s %9s\n", "strategy", "matches",
                  "wins", "failed", "year [q1-q3]", "length s [q1-q3]", "kills [q1-q3]", "speed");
    out << line;
    for (const auto& s : summaries) {
        const std::string wins = std::to_string(s.wins) + " (" + fixed(100 * s.winRate(), 0) + "%)";
        std::snprintf(line, sizeof line, "%-10s %7d %6s %8d %-16s %-22s %-16s %8.0fx\n", s.strategy.c_str(),
                      s.matches, wins.c_str(), s.failed, spreadText(s.yearReached, 1).c_str(),
                      spreadText(s.length, 0).c_str(), spreadText(s.kills, 0).c_str(), s.speed);
        out << line;
    }
}

} // namespace balance

/*
 * Turns match records into one SVG picture: a legend above four panels. chartSvg groups the
 * records that did not fail by strategy, then hands the groups to the panel functions, which turn
 * data into pixels through Axes and append elements to one shared Svg stream. SVG paints in
 * document order, so whatever is written later lies on top, and each panel draws its frame before
 * its data. The groups hold pointers into the caller's records, so that vector must not change
 * while the chart is being built.
 */
#include "chart.h"

#include "table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace balance {
namespace {

constexpr double kYearSeconds = 240; // 24 terms of 10 s
constexpr double kTermSeconds = 10;
constexpr int kBossTerm = 19;
// The calendar begins term n (counted from 1) n × 10 s into the match.
double termStart(int term) {
    return term * kTermSeconds;
}

// Legend, curves and bars all take their colour from here, so a strategy looks the same
// throughout. A name outside these three gets the final blue.
const char* colourOf(const std::string& strategy) {
    if (strategy == "idle") return "#8d949e";
    if (strategy == "careless") return "#e07b39";
    if (strategy == "sensible") return "#2f9e5b";
    return "#4a78c2";
}

// One decimal, with a trailing ".0" dropped: 12.04 gives "12" and 2.5 stays "2.5". The size test
// keeps size() - 2 from wrapping below zero.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    std::string s = b;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// Works one character at a time, so the ampersand of an inserted entity is not escaped again.
// Single quotes pass unchanged, so the result fits element text and double-quoted attributes only.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

struct Box {
    double x, y, w, h;
};

// Maps data coordinates into a plot box.
struct Axes {
    Box box;
    double x0, x1, y0, y1;
    double px(double x) const { return box.x + (x - x0) / (x1 - x0) * box.w; }
    double py(double y) const { return box.y + box.h - (y - y0) / (y1 - y0) * box.h; }
};

// Only text() escapes its string. Colours, path data and `extra` go in as written, so they must
// already be valid attribute text.
class Svg {
public:
    std::ostringstream out;
    void text(double x, double y, const std::string& s, int size, const char* anchor = "start",
              const char* fill = "#333", const char* weight = "normal") {
        out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-size=\"" << size
            << "\" text-anchor=\"" << anchor << "\" fill=\"" << fill << "\" font-weight=\"" << weight << "\">"
            << escape(s) << "</text>\n";
    }
    void line(double x1, double y1, double x2, double y2, const char* stroke, double width,
              const char* extra = "") {
        out << "<line x1=\"" << num(x1) << "\" y1=\"" << num(y1) << "\" x2=\"" << num(x2) << "\" y2=\""
            << num(y2) << "\" stroke=\"" << stroke << "\" stroke-width=\"" << num(width) << "\" " << extra
            << "/>\n";
    }
    void rect(double x, double y, double w, double h, const char* fill, const char* extra = "") {
        out << "<rect x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\"" << num(w) << "\" height=\""
            << num(h) << "\" fill=\"" << fill << "\" " << extra << "/>\n";
    }
    void path(const std::string& d, const char* stroke, const char* fill, double width,
              const char* extra = "") {
        out << "<path d=\"" << d << "\" stroke=\"" << stroke << "\" fill=\"" << fill << "\" stroke-width=\""
            << num(width) << "\" stroke-linejoin=\"round\" " << extra << "/>\n";
    }
};

// The trailing space lets callers build a path by plain concatenation.
std::string point(char op, double x, double y) {
    return std::string(1, op) + num(x) + "," + num(y) + " ";
}

// The plot frame: title, grid, y ticks and the calendar along x (years, boss waves).
void frame(Svg& svg, const Axes& a, const std::string& title, const std::string& yLabel, bool percent) {
    const Box& b = a.box;
    svg.text(b.x, b.y - 14, title, 16, "start", "#222", "bold");
    svg.rect(b.x, b.y, b.w, b.h, "#fbfbf8", "stroke=\"#d8d8d0\"");
    for (double t : niceTicks(a.y0, a.y1, 5)) {
        const double y = a.py(t);
        svg.line(b.x, y, b.x + b.w, y, "#e6e6df", 1);
        svg.text(b.x - 8, y + 4, num(t) + (percent ? "%" : ""), 12, "end", "#555");
    }
    for (int year = 1;; ++year) {
        // Year 1 is drawn from the very start of the match; later years start with their first
        // term, so year 2 starts at termStart(25) = 250 s and year 3 at 490 s.
        const double start = year == 1 ? 0 : termStart((year - 1) * 24 + 1);
        // This is the loop's only exit. With x1 = 600 the limit is 540, so year 3 at 490 is still
        // drawn and year 4 at 730 ends the loop.
        if (start > a.x1 - kYearSeconds / 4) break; // no label for a sliver of a year
        if (year > 1) svg.line(a.px(start), b.y, a.px(start), b.y + b.h, "#c9c9c0", 1);
        // Term 19 of each year: 190 s in year 1, 430 s in year 2.
        const double boss = termStart((year - 1) * 24 + kBossTerm);
        if (boss < a.x1)
            svg.line(a.px(boss), b.y, a.px(boss), b.y + b.h, "#b04a4a", 1,
                     "stroke-dasharray=\"3,3\" opacity=\"0.6\"");
        // Centres the label on the visible part of the year. With x1 = 600, year 3 would have its
        // middle at 610, outside the plot, so (490 + 600) / 2 = 545 is used.
        const double mid = std::min(start + kYearSeconds / 2, (start + a.x1) / 2);
        svg.text(a.px(mid), b.y + b.h + 18, "year " + std::to_string(year), 12, "middle", "#555");
    }
    svg.text(b.x + b.w, b.y + b.h + 36, "game time (red dashes: boss waves)", 11, "end", "#777");
    // Written directly because text() has no rotation, so the label has to be escaped here.
    svg.out << "<text transform=\"translate(" << num(b.x - 48) << "," << num(b.y + b.h / 2)
            << ") rotate(-90)\" font-size=\"12\" text-anchor=\"middle\" fill=\"#555\">" << escape(yLabel)
            << "</text>\n";
}

// Per strategy and term: the values of the matches that were still running at that term.
using Series = std::map<int, std::vector<double>>;

Series bySample(const std::vector<const MatchRecord*>& matches,
                const std::function<double(const Sample&)>& f) {
    Series s;
    for (const auto* m : matches) {
        // emplace keeps the first sample of a term and ignores later ones, so a match adds at most
        // one value per term and cannot weigh twice in the median.
        std::map<int, const Sample*> first;
        for (const auto& sample : m->timeline)
            first.emplace(sample.term, &sample);
        for (const auto& [term, sample] : first)
            s[term].push_back(f(*sample));
    }
    return s;
}

// Terms with fewer than minCount values are left out, and the lines run straight across any gap
// this makes. The map yields the terms in ascending order, so the points are already sorted from
// left to right.
void bandAndMedian(Svg& svg, const Axes& a, const Series& s, const char* colour, std::size_t minCount) {
    std::vector<std::pair<double, Spread>> points;
    for (const auto& [term, values] : s)
        if (values.size() >= minCount)
            points.push_back({std::max(0, term - 1) * kTermSeconds, spread(values)});
    if (points.empty()) return;
    std::string band, median;
    // The band is one closed outline: along the high values from left to right, back along the low
    // ones from right to left, then Z joins the ends.
    for (std::size_t i = 0; i < points.size(); ++i)
        band += point(i ? 'L' : 'M', a.px(points[i].first), a.py(points[i].second.high));
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping.
    for (std::size_t i = points.size(); i-- > 0;)
        band += point('L', a.px(points[i].first), a.py(points[i].second.low));
    band += "Z";
    svg.path(band, "none", colour, 0, "fill-opacity=\"0.18\"");
    // Drawn after the band so that the line stays visible on top of it.
    for (std::size_t i = 0; i < points.size(); ++i)
        median += point(i ? 'L' : 'M', a.px(points[i].first), a.py(points[i].second.median));
    svg.path(median, colour, "none", 2.4);
}

struct Group {
    std::string strategy;
    std::vector<const MatchRecord*> matches;
};

// The time axis in seconds: at least one year, rounded up to a full minute, so 250 becomes 300 and
// 300 stays. The minimum keeps the axis from being empty when there are no matches.
double longestMatch(const std::vector<Group>& groups) {
    double longest = kYearSeconds;
    for (const auto& g : groups)
        for (const auto* m : g.matches)
            longest = std::max(longest, m->length);
    return std::ceil(longest / 60) * 60;
}

void timelinePanel(Svg& svg, const Box& box, const std::vector<Group>& groups, double span,
                   const std::string& title, const std::string& yLabel,
                   const std::function<double(const Sample&)>& f) {
    // Starting at 1 gives the axis a height even when all values are zero.
    double top = 1;
    bool any = false;
    for (const auto& g : groups)
        for (const auto* m : g.matches)
            for (const auto& s : m->timeline) {
                top = std::max(top, f(s));
                any = true;
            }
    const auto ticks = niceTicks(0, top, 5);
    // The axis ends at the last tick, not at the highest value, so the top grid line meets the
    // frame. A top of 730 gives steps of 200 and an axis up to 800. The top counts every sample,
    // so the bands may stay well below it.
    Axes a{box, 0, span, 0, ticks.back()};
    frame(svg, a, title, yLabel, false);
    if (!any) {
        svg.text(box.x + box.w / 2, box.y + box.h / 2, "no timeline in these dumps", 14, "middle", "#999");
        return;
    }
    for (const auto& g : groups) {
        // A term needs three values, so one or two long matches do not draw the tail of a large
        // group. Smaller groups need as many as they have: 40 matches need 3, two need 2, one
        // needs 1.
        const std::size_t minCount = std::min<std::size_t>(3, std::max<std::size_t>(1, g.matches.size()));
        bandAndMedian(svg, a, bySample(g.matches, f), colourOf(g.strategy), minCount);
    }
}

// The share of matches not lost by each moment; won matches stay in.
void survivalPanel(Svg& svg, const Box& box, const std::vector<Group>& groups, double span) {
    Axes a{box, 0, span, 0, 100};
    frame(svg, a, "Matches not yet lost", "share of matches", true);
    for (const auto& g : groups) {
        if (g.matches.empty()) continue;
        std::vector<double> losses;
        for (const auto* m : g.matches)
            if (m->outcome == "loss") losses.push_back(m->length);
        std::sort(losses.begin(), losses.end());
        // Every match of the group counts here, so unfinished matches stay in the share just as
        // won ones do.
        const double n = double(g.matches.size());
        double alive = 100;
        std::string d = point('M', a.px(0), a.py(alive));
        for (double t : losses) {
            // Two points per loss make a step: across at the old share, then straight down. With
            // four matches and losses at 100 s and 200 s the curve falls to 75 at 100, to 50 at
            // 200, and stays there up to the right edge.
            d += point('L', a.px(t), a.py(alive));
            alive -= 100 / n;
            d += point('L', a.px(t), a.py(alive));
        }
        d += point('L', a.px(span), a.py(alive));
        svg.path(d, colourOf(g.strategy), "none", 2.4);
    }
}

// How the matches ended: lost in year 1 … 5, won, unfinished; bars per strategy.
void outcomePanel(Svg& svg, const Box& box, const std::vector<Group>& groups) {
    std::vector<std::string> labels = {"lost y1", "lost y2", "lost y3", "lost y4", "lost y5", "won"};
    bool unfinished = false;
    for (const auto& g : groups)
        for (const auto* m : g.matches)
            unfinished |= m->outcome == "none";
    if (unfinished) labels.push_back("unfinished");
    // The result indexes `labels`: 0 to 4 for losses by year, 5 for won, 6 for unfinished. Index 6
    // exists whenever it is returned, because the label is added on the same "none" test. Any
    // other outcome counts as a loss, and its year is clamped, so a loss in year 7 falls under
    // "lost y5".
    auto category = [&](const MatchRecord& m) -> std::size_t {
        if (m.outcome == "win") return 5;
        if (m.outcome == "none") return 6;
        return std::size_t(std::clamp(m.year, 1, 5) - 1);
    };
    // Only py() of these axes is used; bars are placed along x by slots.
    Axes a{box, 0, double(labels.size()), 0, 100};
    const Box& b = box;
    svg.text(b.x, b.y - 14, "How the matches ended", 16, "start", "#222", "bold");
    svg.rect(b.x, b.y, b.w, b.h, "#fbfbf8", "stroke=\"#d8d8d0\"");
    for (double t : niceTicks(0, 100, 5)) {
        svg.line(b.x, a.py(t), b.x + b.w, a.py(t), "#e6e6df", 1);
        svg.text(b.x - 8, a.py(t) + 4, num(t) + "%", 12, "end", "#555");
    }
    svg.out
        << "<text transform=\"translate(" << num(b.x - 48) << "," << num(b.y + b.h / 2)
        << ") rotate(-90)\" font-size=\"12\" text-anchor=\"middle\" fill=\"#555\">share of matches</text>\n";
    const double slot = b.w / double(labels.size());
    // Bars fill at most 80% of a slot. Six labels on 500 px give slots of 83.3, so three
    // strategies get bars of 22.2, while a single one would get 66.7 and is capped at 28. The
    // inner max avoids dividing by zero without groups.
    const double barWidth = std::min(28.0, slot * 0.8 / double(std::max<std::size_t>(1, groups.size())));
    for (std::size_t c = 0; c < labels.size(); ++c) {
        svg.text(b.x + slot * (double(c) + 0.5), b.y + b.h + 18, labels[c], 12, "middle", "#555");
        const double groupWidth = barWidth * double(groups.size());
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const auto& g = groups[gi];
            if (g.matches.empty()) continue;
            int count = 0;
            for (const auto* m : g.matches)
                count += category(*m) == c;
            if (!count) continue;
            const double share = 100.0 * count / double(g.matches.size());
            // The offset counts every group, so a strategy keeps its place within the slot even
            // when a neighbour has no bar there.
            const double x = b.x + slot * (double(c) + 0.5) - groupWidth / 2 + barWidth * double(gi);
            svg.rect(x + 1, a.py(share), barWidth - 2, a.py(0) - a.py(share), colourOf(g.strategy),
                     "rx=\"2\"");
            // The count sits above the bar, or inside it when the bar reaches the top.
            const bool inside = share > 92;
            svg.text(x + barWidth / 2, a.py(share) + (inside ? 14 : -4), std::to_string(count), 11, "middle",
                     inside ? "#fff" : "#444", inside ? "bold" : "normal");
        }
    }
    svg.text(b.x + b.w, b.y + b.h + 36, "numbers on the bars: matches", 11, "end", "#777");
}

} // namespace

// `power` is the largest power of ten not above the raw step, and the first multiple that reaches
// the raw step wins. For 0 to 100 with count 5 the raw step is 20, giving 2 × 10; for 0 to 12 it
// is 2.4, giving 2.5. An empty or reversed range is widened to 1 first, so the logarithm gets a
// positive number.
std::vector<double> niceTicks(double low, double high, int count) {
    if (high <= low) high = low + 1;
    const double raw = (high - low) / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    std::vector<double> ticks;
    // Starts at or below `low` and ends at or above `high`, so the result is never empty and
    // callers may use back(). With step 20, a high of 90 runs on to 100, while a high of 100 stops
    // there: 120 is past the limit of 119.98.
    for (double t = std::floor(low / step) * step; t < high + step * 0.999; t += step)
        ticks.push_back(t);
    return ticks;
}

std::string chartSvg(const std::vector<MatchRecord>& records, const std::string& title) {
    std::vector<Group> groups;
    for (const auto& r : records) {
        if (r.failed()) continue;
        // The search keeps the strategies in order of first appearance, which is also the order of
        // the bars in a slot.
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& x) { return x.strategy == r.strategy; });
        if (g == groups.end()) {
            groups.push_back({r.strategy, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            g = groups.end() - 1;
        }
        g->matches.push_back(&r);
    }
    const double width = 1280, height = 920;
    // One span for the three panels over time, so the same x offset means the same moment in each.
    const double span = longestMatch(groups);
    Svg svg;
    svg.out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(width) << "\" height=\""
            << num(height) << "\" viewBox=\"0 0 " << num(width) << " " << num(height)
            << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    svg.rect(0, 0, width, height, "#ffffff");
    svg.text(40, 42, title, 22, "start", "#1d1d1d", "bold");
    // Legend: a swatch, the name, the win rate.
    double x = 40;
    for (const auto& s : summarise(records)) {
        // Skipped before x advances, so the legend has no hole.
        if (!s.matches) continue;
        svg.rect(x, 60, 26, 12, colourOf(s.strategy), "rx=\"2\"");
        char label[160];
        // Rounded before the split into minutes and seconds: 119.6 becomes 2:00, not 1:60.
        const int seconds = int(std::lround(s.length.median));
        std::snprintf(label, sizeof label, "%s: %d of %d won, matches last %d:%02d", s.strategy.c_str(),
                      s.wins, s.matches, seconds / 60, seconds % 60);
        svg.text(x + 34, 71, label, 14, "start", "#333");
        x += 330;
    }
    svg.text(
        40, 96,
        "lines: median  ·  bands: middle half of the matches still playing  ·  times: median match length",
        12, "start", "#666");

    // The margins hold what the panels draw outside their boxes: tick labels and the turned axis
    // label on the left, and in the 130 px between the rows the year labels, the footnote and the
    // next title.
    const Box purse{110, 150, 500, 280}, enemies{740, 150, 500, 280};
    const Box survival{110, 560, 500, 280}, outcomes{740, 560, 500, 280};
    timelinePanel(svg, purse, groups, span, "Coins in the purse, at each term", "coins",
                  [](const Sample& s) { return double(s.coin); });
    timelinePanel(svg, enemies, groups, span, "Enemies on the field, at each term", "enemies",
                  [](const Sample& s) { return double(s.enemies); });
    survivalPanel(svg, survival, groups, span);
    outcomePanel(svg, outcomes, groups);
    svg.out << "</svg>\n";
    return svg.out.str();
}

} // namespace balance

// termfield_balance: plays seeded headless matches per bot strategy in parallel processes,
// then writes the balance table (matches.csv, summary.csv, summary.md) and chart (chart.svg).
#include "chart.h"
#include "match_record.h"
#include "runner.h"
#include "table.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The defaults quoted here are plain text; change them together with Options.
const char* kUsage =
    "usage: termfield_balance [options]\n"
    "  --program PATH      the game (default: the one built beside this tool)\n"
    "  --content DIR       the content the game plays (default: its own)\n"
    "  --strategies LIST   comma-separated autoplay strategies (default idle,careless,sensible)\n"
    "  --seeds A-B         seeds A to B for every strategy (default 1-40)\n"
    "  -j N                matches played at once (default: the number of cores)\n"
    "  --frames N          frame limit of one match at 60 frames a second (default 80000)\n"
    "  --timeout S         a match still running after S seconds of wall time is stopped\n"
    "                      and reported (default 300)\n"
    "  --out DIR           where the table, chart and per-match logs go (default balance-out)\n"
    "  --title TEXT        heading of the chart\n"
    "  --keep-dumps        keep every match's dump in DIR/runs (failed matches keep theirs anyway)\n";

// TERMFIELD_PROGRAM has to be defined by the build as a string. hardware_concurrency may return 0
// when the number of cores is unknown, hence the minimum of one match at once.
struct Options {
    std::string program = TERMFIELD_PROGRAM;
    std::vector<std::string> strategies = {"idle", "careless", "sensible"};
    unsigned firstSeed = 1, lastSeed = 40;
    int parallel = int(std::max(1u, std::thread::hardware_concurrency()));
    long frames = 80000;
    unsigned long timeout = 300;
    std::string out = "balance-out";
    std::string title;
    std::string content;
    bool keepDumps = false;
};

// Takes digits only, so signs, blanks and an empty text are refused and `value` stays as it was.
// At most nine digits means at most 999999999, so stoul cannot overflow and the casts to unsigned
// and long in parse() lose nothing.
bool parseUnsigned(const std::string& text, unsigned long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    value = std::stoul(text);
    return true;
}

// Empty parts are dropped: "idle,,careless," gives two names, and "," gives none.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, by))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Returns an error message, empty when the command line is good.
std::string parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it again as an option. Returns false at the end of the command line.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        unsigned long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            // Help ends the process here, before main creates any folder.
            std::exit(0);
        } else if (arg == "--program") {
            if (!value(o.program)) return "--program needs a path";
        } else if (arg == "--strategies") {
            // The list is replaced inside the condition, and one without a single name is refused.
            if (!value(v) || (o.strategies = split(v, ',')).empty()) return "--strategies needs a list";
        } else if (arg == "--seeds") {
            unsigned long a = 0, b = 0;
            const auto parts = value(v) ? split(v, '-') : std::vector<std::string>{};
            // A missing value becomes an empty list and fails the same size test as "5" or
            // "1-2-3".
            if (parts.size() != 2 || !parseUnsigned(parts[0], a) || !parseUnsigned(parts[1], b) || a > b)
                return "--seeds needs A-B with A <= B, for example 1-40";
            o.firstSeed = unsigned(a);
            o.lastSeed = unsigned(b);
        } else if (arg == "-j") {
            if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 256)
                return "-j needs a number from 1 to 256";
            o.parallel = int(n);
        } else if (arg == "--frames") {
            if (!value(v) || !parseUnsigned(v, n) || n < 1) return "--frames needs a positive number";
            o.frames = long(n);
        } else if (arg == "--timeout") {
            if (!value(v) || !parseUnsigned(v, n) || n < 1)
                return "--timeout needs a positive number of seconds";
            o.timeout = n;
        } else if (arg == "--out") {
            if (!value(o.out)) return "--out needs a folder";
        } else if (arg == "--content") {
            if (!value(o.content)) return "--content needs a folder";
        } else if (arg == "--title") {
            if (!value(o.title)) return "--title needs a text";
        } else if (arg == "--keep-dumps") {
            o.keepDumps = true;
        } else {
            return "unknown option " + arg;
        }
    }
    return {};
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the last buffered bytes, so an error such as a full disk shows in the stream
    // state tested below. A file that could not be opened fails the same test.
    out.close();
    if (!out) std::cerr << "termfield_balance: could not write " << path.string() << "\n";
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string error = parse(argc, argv, o); !error.empty()) {
        std::cerr << "termfield_balance: " << error << "\n" << kUsage;
        // Exit code 2 means a bad command line; 1 means that a folder, a match or an output file
        // failed.
        return 2;
    }
    const fs::path out = o.out, runs = out / "runs";
    std::error_code ec;
    fs::create_directories(runs, ec);
    if (ec) {
        std::cerr << "termfield_balance: cannot create " << runs.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // The matches keep their settings, achievements and sprite cache apart from the player's:
    // a won match raises the stored win count.
    const fs::path home = fs::absolute(runs / "home");
    // SDL's dummy audio driver lets the matches run without a sound device.
    const std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
        "XDG_CACHE_HOME=" + (home / "cache").string(), "SDL_AUDIODRIVER=dummy"};

    // These three lists run in step: index i is the same match in each of them and in `results`
    // below. Add to all of them or to none.
    std::vector<balance::Job> jobs;
    std::vector<balance::MatchRecord> records;
    std::vector<std::string> dumps;
    for (const auto& strategy : o.strategies)
        for (unsigned seed = o.firstSeed; seed <= o.lastSeed; ++seed) {
            // Strategy and seed together name the files, for example idle-7.json and idle-7.log.
            const std::string stem = (runs / (strategy + "-" + std::to_string(seed))).string();
            jobs.push_back({{o.program, "--headless", "--scene", "game", "--no-achievements", "--autoplay",
                             strategy, "--seed", std::to_string(seed), "--frames", std::to_string(o.frames),
                             "--until-over", "--dump", stem + ".json"},
                            stem + ".log"});
            // Inserted right behind the program path, ahead of the other arguments.
            if (!o.content.empty())
                jobs.back().argv.insert(jobs.back().argv.begin() + 1, {"--content", o.content});
            balance::MatchRecord r;
            r.strategy = strategy;
            r.seed = seed;
            records.push_back(r);
            dumps.push_back(stem + ".json");
        }

    std::size_t finished = 0;
    const auto started = std::chrono::steady_clock::now();
    // The counter rewrites its own line with a carriage return, which only suits a terminal, so a
    // redirected stderr gets none of it.
    const bool progress = isatty(STDERR_FILENO);
    auto results = balance::runAll(jobs, o.parallel, environment, double(o.timeout), [&](std::size_t) {
        ++finished;
        if (progress)
            std::fprintf(stderr, "\rtermfield_balance: %zu of %zu matches played", finished, jobs.size());
    });
    if (progress) std::fprintf(stderr, "\n");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int failures = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        balance::MatchRecord& r = records[i];
        const balance::JobResult& result = results[i];
        if (result.ok()) {
            balance::MatchRecord read = balance::readDumpFile(dumps[i]);
            // The dump reader sets neither strategy nor seed, so both are carried over before the
            // planned record is replaced.
            read.strategy = r.strategy;
            read.seed = r.seed;
            r = std::move(read);
        } else {
            r.error = result.reason();
            if (std::string last = balance::lastLine(jobs[i].log); !last.empty()) r.error += ": " + last;
        }
        // Set only now, because the move above replaces the whole record.
        r.wallSeconds = result.wallSeconds;
        r.cpuSeconds = result.cpuSeconds;
        // Asked after both branches: a process that ended well can still leave a dump that is
        // missing or cannot be read.
        if (r.failed()) {
            ++failures;
            std::cerr << "termfield_balance: " << r.strategy << " seed " << r.seed << " failed: " << r.error
                      << " (log " << jobs[i].log << ")\n";
        } else {
            // With an error code, remove does not throw, so a file that is already gone or cannot
            // be deleted does not stop the run.
            fs::remove(jobs[i].log, ec);
            if (!o.keepDumps) fs::remove(dumps[i], ec);
        }
    }

    const auto summaries = balance::summarise(records);
    std::ostringstream matches, summary;
    balance::writeMatchesCsv(matches, records);
    balance::writeSummaryCsv(summary, summaries);
    std::string title = o.title;
    if (title.empty())
        title = "Termfield balance: seeds " + std::to_string(o.firstSeed) + "-" + std::to_string(o.lastSeed) +
                " per strategy";
    bool written = writeFile(out / "matches.csv", matches.str());
    // &= and not &&, so each remaining file is still written after one has failed.
    written &= writeFile(out / "summary.csv", summary.str());
    std::ostringstream markdown;
    balance::writeSummaryMarkdown(markdown, records, summaries);
    written &= writeFile(out / "summary.md", markdown.str());
    written &= writeFile(out / "chart.svg", balance::chartSvg(records, title));

    balance::printSummary(std::cout, summaries);
    // Only the sensible strategy is reported here, and only if some of its matches counted.
    for (const auto& s : summaries)
        if (s.strategy == "sensible" && s.matches)
            std::printf("headless speed: sensible matches ran %.0fx faster than real time per wall second, "
                        "%.0fx per second of processor time (median match %.0f s of game time)\n",
                        s.speed, s.cpuSpeed, s.length.median);
    std::printf("%zu matches in %.1f s wall with %d at once; table and chart in %s\n", jobs.size(), wall,
                o.parallel, out.string().c_str());
    if (failures) std::printf("%d matches failed (listed above; their logs and dumps are kept)\n", failures);
    return failures || !written ? 1 : 0;
}

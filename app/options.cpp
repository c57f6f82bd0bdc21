/*
 * Turns the command line into one Options value and holds the help text that describes it.
 * parseOptions walks the arguments once from left to right: switches set a flag, while the other
 * options take the argument after them and check or store it. Only what the text alone can decide
 * is checked here; whether a scene exists or an output folder is there is settled later by
 * main.cpp. Nothing is printed here either: main logs the error text and shows the usage.
 */
#include "app/options.h"

#include "app/autoplay/autoplay.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace app {

// The result points to a single string literal, so it stays valid for the whole run and the caller
// frees nothing. The defaults and limits quoted in it are plain text: a changed range in
// parseOptions has to be changed here too.
const char* usage() {
    return "Usage: termfield [options]\n"
           "Plays Termfield in a window; with --headless runs the same scenes without window or sound.\n"
           "\n"
           "  --headless          no window, no sound, fixed frame delta\n"
           "  --frames N          stop after N frames\n"
           "  --dt S              headless (and recorded) frame delta in seconds (default 1/60, 0.0001 to "
           "0.1)\n"
           "  --seed N            seed of the random source (default: from the clock, 1 when headless)\n"
           "  --scene NAME|INDEX  scene to start (default: the content's start scene)\n"
           "  --input FILE        scripted pointer moves and button presses (see README); a\n"
           "                      recording's seed, scene, dt, touch and settings apply unless given\n"
           "  --record FILE       write this run's input as an input script to replay with --input\n"
           "                      (steps on a fixed --dt, in a window too)\n"
           "  --autoplay STRATEGY a bot plays: idle, careless or sensible; with :keys or :pad\n"
           "                      (sensible:pad) it plays by keys or game controller\n"
           "  --dump FILE         write the whole scene as JSON at the end\n"
           "  --content DIR       read content from DIR instead of the installed content folder\n"
           "  --screenshot FILE   write the last frame as PNG (window backend)\n"
           "  --fullscreen        start in full screen for this run\n"
           "  --windowed          start in a window for this run\n"
           "  --touch             start in touch mode where the scene supports it\n"
           "  --no-achievements   run without an achievement connection\n"
           "  --check             check every scene and template of the content, then exit\n"
           "                      (0: all sound, 2: broken content, each problem on one line)\n"
           "  --stats             print frame time and phase shares at exit; show them in the window (F3)\n"
           "  --invariants        after every frame check what a player relies on (the hand carries at\n"
           "                      most one thing, the crop registry, the plots, the purse, refs); the\n"
           "                      first broken one is reported with seed and frame, exit status 3\n"
           "  --until-over        stop a second after the match is won or lost\n"
           "  --watch             read the content folder again whenever a file in it changes (as F5\n"
           "                      does): new objects follow changed templates, a changed scene starts again\n"
           "  --help              this text\n"
           "  --version           the program's version\n";
}

namespace {
// Succeeds only if the whole text is the number: for "12x" from_chars stops at the x, so p falls
// short of the end. Empty text, a leading space or plus sign, and a value too large for T fail as
// well. `out` may already hold the 12 on failure, so callers must drop it.
template <class T> bool number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

// The first bad argument ends the parse, even after --help. A repeated option overwrites the
// earlier one.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures `i` by reference and moves it on, so the loop does not read the value again as
        // an option. The next argument is taken whatever it looks like, which lets "--frames -5"
        // reach its own range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        // With neither --fullscreen nor --windowed the optional stays empty, and run falls back to
        // the stored setting; with both, the later one wins.
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--windowed")
            o.fullscreen = false;
        else if (a == "--touch")
            o.touch = true;
        else if (a == "--no-achievements")
            o.noAchievements = true;
        else if (a == "--check")
            o.check = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--invariants")
            o.invariants = true;
        else if (a == "--until-over")
            o.untilOver = true;
        else if (a == "--watch")
            o.watch = true;
        else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            // Zero is accepted: the loop in run then ends before its first frame.
            if (!number(v, n) || n < 0) {
                error = "--frames expects a whole number of frames, got \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            // strtod stops at the first character it cannot use, so "1/60" ends at the slash and
            // is refused; 0.016667 works. Empty text gives 0 and fails the lower bound. Writing
            // that bound as !(d >= 1e-4) also refuses "nan", which d < 1e-4 would let through.
            double d = std::strtod(v.c_str(), &end);
            // Below a tenth of a millisecond the clocks' float seconds stop adding up.
            if (end != v.c_str() + v.size() || !(d >= 1e-4) || d > 0.1) {
                error = "--dt expects seconds from 0.0001 to 0.1, got \"" + v + "\"";
                return std::nullopt;
            }
            o.dt = static_cast<float>(d);
            // Lets settle tell a typed 1/60 second from the default, so a recording's delta
            // applies only when none was typed.
            o.dtGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The field is 32 bits unsigned, so "-1" and 4294967296 already fail in number().
            if (!number(v, o.seed)) {
                error = "--seed expects a whole number from 0 to 4294967295, got \"" + v + "\"";
                return std::nullopt;
            }
            // Zero is a valid seed, so the value itself cannot show that none was given.
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--autoplay") {
            if (!value(o.autoplay)) return std::nullopt;
            // Parsed only to refuse a bad name early; the text is kept and run parses it again for
            // strategy and device.
            if (!parseStrategy(o.autoplay)) {
                error =
                    "--autoplay expects idle, careless or sensible (optionally with :keys or :pad), got \"" +
                    o.autoplay + "\"";
                return std::nullopt;
            }
        } else if (a == "--dump") {
            if (!value(o.dumpFile)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
            // Lowercased so that "Shot.PNG" passes. A bare ".png" counts as a name without an
            // extension and is refused.
            std::string ext = std::filesystem::path(o.screenshotFile).extension().string();
            for (auto& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext != ".png" || std::filesystem::path(o.screenshotFile).stem().empty()) {
                error = "--screenshot expects a file name ending in .png, got \"" + o.screenshotFile + "\"";
                return std::nullopt;
            }
        } else {
            // Stray words land here too, as does "--frames=10": a value must be an argument of its
            // own.
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app

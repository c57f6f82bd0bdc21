// The program's command line.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames; // run this many frames, then stop
    float dt = 1.0f / 60.0f;    // headless frame delta (and a recording's, in a window too)
    bool dtGiven = false;
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene; // name or build index; empty: the content's start scene
    std::string inputFile;
    std::string recordFile; // the frame's input is written here as an input script
    std::string autoplay;   // a bot strategy (idle, careless, sensible); empty: the player plays
    std::string dumpFile;
    std::string contentDir;
    std::string screenshotFile;
    std::optional<bool> fullscreen;
    bool touch = false;
    bool noAchievements = false;
    bool check = false;      // validate every scene and template, run nothing
    bool stats = false;      // frame statistics: printed at exit, shown over a window
    bool invariants = false; // check the match's invariants after every frame, stop at the first broken
    bool untilOver = false;  // stop a second after the match is won or lost
    bool watch = false;      // read the content again whenever its files change
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad command line returns nothing and puts the reason in `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

} // namespace app

// termfield_cvd SHOT.png CHECKS.json [--size WxH] [--write DIR]
// Simulates protanopia, deuteranopia and tritanopia on a screenshot of the cue sheet (the
// scene "cues") and checks that every pair of cue states stays apart (colour_vision.h says
// how); prints one line a check, exits 0 when all hold, 1 when one fails, 2 on bad input.
// --size WxH first scales the screenshot to that size, as a smaller window shows the view;
// --write DIR also writes each simulated picture as DIR/<shot>-<vision>.png to look at.
#include "colour_vision.h"
#include "cue_check.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    std::string shot, checks, writeDir;
    int width = 0, height = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--write" && i + 1 < argc) {
            writeDir = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
                width > 16384 || height > 16384) {
                std::fprintf(stderr, "termfield_cvd: --size expects WIDTHxHEIGHT, such as 1280x720\n");
                return 2;
            }
        } else if (shot.empty())
            shot = a;
        else if (checks.empty())
            checks = a;
        else {
            std::fprintf(stderr, "termfield_cvd: unexpected argument \"%s\"\n", a.c_str());
            return 2;
        }
    }
    if (shot.empty() || checks.empty()) {
        std::fprintf(stderr, "usage: termfield_cvd SHOT.png CHECKS.json [--size WxH] [--write DIR]\n");
        return 2;
    }
    try {
        cvd::CueChecks c = cvd::CueChecks::read(checks);
        cvd::Picture picture = cvd::readPicture(shot);
        if (width > 0) picture = cvd::scaled(picture, width, height);
        if (!writeDir.empty()) {
            std::string stem = std::filesystem::path(shot).stem().string();
            for (cvd::Vision v : cvd::kVisions)
                if (v != cvd::Vision::Normal)
                    cvd::writePicture(
                        cvd::simulate(picture, v),
                        (std::filesystem::path(writeDir) / (stem + "-" + cvd::name(v) + ".png")).string());
        }
        bool ok = true;
        for (const auto& line : c.run(picture)) {
            std::printf("%s\n", cvd::describe(line).c_str());
            ok = ok && line.ok;
        }
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "termfield_cvd: %s\n", e.what());
        return 2;
    }
}

// The cue checks of one screenshot, read from a check file:
//   { "halfHeight": 5.4,                        the camera's orthographic half-height
//     "areas": { "plainCard": {"at": [x, y], "size": [w, h]}, ... },   world units
//     "apart": [ ["plainCard", "shortCard"], ... ],   states that must be told apart
//     "contrast": [ ["healthFill", "healthEmpty"], ... ] }   parts that must differ in lightness
// The camera stands at the origin and the picture shows the whole view (16:9, no borders),
// so the same file serves a screenshot of any size.
#pragma once

#include "colour_vision.h"

#include <string>
#include <vector>

namespace cvd {

struct CheckLine {
    Vision vision;
    std::string what; // "plainCard / shortCard"
    float value = 0;  // shape difference, or L* step for a contrast
    float colourDifference = 0;
    bool isContrast = false;
    bool ok = false;
};

struct CueChecks {
    float halfHeight = 5;
    struct NamedArea {
        std::string name;
        float x, y, w, h;
    };
    std::vector<NamedArea> areas;
    std::vector<std::pair<std::string, std::string>> apart, contrast;

    // Throws std::runtime_error naming the file, the JSON path and what was expected.
    static CueChecks read(const std::string& file);
    Area pixels(const std::string& area, const Picture& picture) const;
    // Every check under every vision, in the order of kVisions.
    std::vector<CheckLine> run(const Picture& screenshot) const;
};

std::string describe(const CheckLine& line);

} // namespace cvd

/*
 * Checks named parts of a screenshot against each other under every entry of kVisions.
 * CueChecks::read loads the areas and the pairs from JSON and throws with the file and the path of
 * the bad value. CueChecks::run simulates the screenshot, maps names to pixel rectangles through
 * pixels and measures each pair, and describe makes a printable line of each result. Areas are
 * kept in view units around the picture's centre, so one check file serves pictures of different
 * sizes.
 */
#include "cue_check.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace cvd {

namespace {
// Must not return: callers go straight on to use the value they have just tested.
[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& expected) {
    throw std::runtime_error(file + ": " + path + ": expected " + expected);
}

// A missing key means no pairs. Names are looked up in checks.areas, so the areas must have been
// read before this is called.
std::vector<std::pair<std::string, std::string>> pairsOf(const nlohmann::json& j, const std::string& key,
                                                         const std::string& file, const CueChecks& checks) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) fail(file, "/" + key, "a list of [area, area] pairs");
    for (std::size_t i = 0; i < j[key].size(); ++i) {
        const auto& p = j[key][i];
        std::string at = "/" + key + "/" + std::to_string(i);
        if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
            fail(file, at, "a pair of area names");
        for (int k = 0; k < 2; ++k) {
            bool known = false;
            for (const auto& a : checks.areas)
                known = known || a.name == p[k].get<std::string>();
            if (!known)
                fail(file, at + "/" + std::to_string(k),
                     "the name of an area, got \"" + p[k].get<std::string>() + "\"");
        }
        out.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
    }
    return out;
}
} // namespace

CueChecks CueChecks::read(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot read the check file");
    // With exceptions switched off the parser returns a discarded value, so broken syntax and a
    // non-object end in the same message.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail(file, "", "a JSON object");
    CueChecks c;
    // Zero has to be refused because pixels divides by halfHeight.
    if (!j.contains("halfHeight") || !j["halfHeight"].is_number() || j["halfHeight"].get<float>() <= 0)
        fail(file, "/halfHeight", "a positive number");
    c.halfHeight = j["halfHeight"].get<float>();
    if (!j.contains("areas") || !j["areas"].is_object()) fail(file, "/areas", "an object of named areas");
    for (const auto& [name, a] : j["areas"].items()) {
        std::string at = "/areas/" + name;
        auto two = [&](const char* key) {
            if (!a.is_object() || !a.contains(key) || !a[key].is_array() || a[key].size() != 2 ||
                !a[key][0].is_number() || !a[key][1].is_number())
                fail(file, at + "/" + key, "two numbers");
            return std::pair{a[key][0].get<float>(), a[key][1].get<float>()};
        };
        auto [x, y] = two("at");
        auto [w, h] = two("size");
        if (w <= 0 || h <= 0) fail(file, at + "/size", "a positive width and height");
        c.areas.push_back({name, x, y, w, h});
    }
    c.apart = pairsOf(j, "apart", file, c);
    c.contrast = pairsOf(j, "contrast", file, c);
    return c;
}

Area CueChecks::pixels(const std::string& name, const Picture& picture) const {
    for (const auto& a : areas)
        if (a.name == name) {
            // The scale comes from the height alone; a wider picture shows more at the sides. With
            // 1280 by 720 and halfHeight 5 a unit is 72 pixels, so an area at (2, 1) of size 3 by
            // 1 starts at 676, 252 and measures 216 by 72.
            float perUnit = static_cast<float>(picture.height) / (2 * halfHeight);
            float left = static_cast<float>(picture.width) / 2 + (a.x - a.w / 2) * perUnit;
            // y grows upwards in view units and downwards in pixels, hence the subtraction. The
            // rectangle may reach outside the picture; compare and contrast clip it.
            float top = static_cast<float>(picture.height) / 2 - (a.y + a.h / 2) * perUnit;
            return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                    static_cast<int>(std::lround(a.w * perUnit)),
                    static_cast<int>(std::lround(a.h * perUnit))};
        }
    throw std::runtime_error("no area \"" + name + "\"");
}

std::vector<CheckLine> CueChecks::run(const Picture& screenshot) const {
    std::vector<CheckLine> lines;
    for (Vision v : kVisions) {
        // Simulated once per vision and shared by all its pairs, as this touches every pixel.
        Picture seen = simulate(screenshot, v);
        for (const auto& [a, b] : apart) {
            Comparison c = compare(seen, pixels(a, seen), seen, pixels(b, seen));
            lines.push_back({v, a + " / " + b, c.shapeDifference, c.colourDifference, false, c.apart()});
        }
        for (const auto& [a, b] : contrast) {
            // The cvd:: is needed because the member list `contrast` hides the function of that
            // name.
            float step = cvd::contrast(seen, pixels(a, seen), pixels(b, seen));
            lines.push_back({v, a + " / " + b, step, 0, true, step >= kLeastLightnessStep});
        }
    }
    return lines;
}

std::string describe(const CheckLine& l) {
    // snprintf cuts a line that is too long for the buffer. The verdict uses the unrounded value,
    // so a step of 14.97 prints as 15.0 and is still too close.
    char buf[256];
    if (l.isContrast)
        std::snprintf(buf, sizeof buf, "%-12s %-32s lightness step %5.1f (at least %.0f)  %s", name(l.vision),
                      l.what.c_str(), l.value, kLeastLightnessStep, l.ok ? "ok" : "TOO CLOSE");
    else
        std::snprintf(buf, sizeof buf, "%-12s %-32s shape %.3f (at least %.2f), colour dE %5.1f  %s",
                      name(l.vision), l.what.c_str(), l.value, kLeastShapeDifference, l.colourDifference,
                      l.ok ? "ok" : "NOT APART");
    return buf;
}

} // namespace cvd

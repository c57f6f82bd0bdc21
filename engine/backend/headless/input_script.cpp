#include "engine/backend/headless/input_script.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr double kLongestScript = 24 * 60 * 60; // a day of play is more than any script needs

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when there is none.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}
} // namespace

std::string printable(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += text[i++];
        } else if (std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
            out.append(text, i, n);
            i += n;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    return out;
}

InputScript InputScript::parse(std::istream& in, const std::string& name) {
    InputScript script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Editors on some systems start a UTF-8 file with a byte order mark.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeText, verb;
        if (!(words >> timeText)) continue; // blank
        auto fail = [&](const std::string& what) -> void {
            throw InputScriptError(printable(name) + ":" + std::to_string(number) + ": " + printable(what) +
                                   " (expected \"<t> move <x> <y>\", \"<t> press primary|secondary\", "
                                   "\"<t> release primary|secondary\" or \"<t> key escape\")");
        };
        InputEvent e;
        e.line = number;
        try {
            std::size_t used = 0;
            e.time = std::stod(timeText, &used);
            if (used != timeText.size() || !std::isfinite(e.time) || e.time < 0 || e.time > kLongestScript)
                fail("bad time \"" + timeText + "\" (seconds from 0 to 86400)");
        } catch (const std::logic_error&) {
            fail("bad time \"" + timeText + "\"");
        }
        if (!(words >> verb)) fail("missing event");
        if (verb == "move") {
            e.kind = InputEvent::Kind::Move;
            if (!(words >> e.world.x >> e.world.y)) fail("move needs two numbers");
        } else if (verb == "press" || verb == "release") {
            e.kind = verb == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            std::string which;
            words >> which;
            if (which == "primary")
                e.button = Button::Primary;
            else if (which == "secondary")
                e.button = Button::Secondary;
            else
                fail("unknown button \"" + which + "\"");
        } else if (verb == "key") {
            e.kind = InputEvent::Kind::Escape;
            std::string which;
            words >> which;
            if (which != "escape") fail("unknown key \"" + which + "\"");
        } else {
            fail("unknown event \"" + verb + "\"");
        }
        std::string extra;
        if (words >> extra) fail("unexpected \"" + extra + "\"");
        script.events_.push_back(e);
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::load(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw InputScriptError(printable(file) + ": is a folder, not an input script");
    std::ifstream in(file);
    if (!in) throw InputScriptError(printable(file) + ": cannot open the input script");
    return parse(in, file);
}

void InputScript::apply(Runtime& runtime, double frameStart) {
    Input& input = runtime.input();
    while (next_ < events_.size() && events_[next_].time <= frameStart + kEpsilon) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
        case InputEvent::Kind::Move: {
            input.pointerWorld = {e.world.x, e.world.y, 0};
            // Keep a matching screen point for code that reads it (UI hit tests).
            Scene* scene = runtime.scene();
            if (Camera* cam = scene ? scene->findObjectOfType<Camera>() : nullptr)
                input.pointerScreen = cam->worldToScreen(input.pointerWorld, kViewSize);
            break;
        }
        case InputEvent::Kind::Press:
            input.press(e.button);
            break;
        case InputEvent::Kind::Release:
            input.release(e.button);
            break;
        case InputEvent::Kind::Escape:
            input.escapePressed = true;
            break;
        }
    }
}

} // namespace engine

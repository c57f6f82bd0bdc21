#include "engine/backend/headless/input_script.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

InputScript InputScript::parse(std::istream& in, const std::string& name) {
    InputScript script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeText, verb;
        if (!(words >> timeText)) continue; // blank
        auto fail = [&](const std::string& what) -> void {
            throw InputScriptError(name + ":" + std::to_string(number) + ": " + what +
                                   " (expected \"<t> move <x> <y>\", \"<t> press primary|secondary\", "
                                   "\"<t> release primary|secondary\" or \"<t> key escape\")");
        };
        InputEvent e;
        e.line = number;
        try {
            std::size_t used = 0;
            e.time = std::stod(timeText, &used);
            if (used != timeText.size() || e.time < 0 || e.time != e.time)
                fail("bad time \"" + timeText + "\"");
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
    std::ifstream in(file);
    if (!in) throw InputScriptError(file + ": cannot open the input script");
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

#include "engine/backend/headless/input_recorder.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <version>

namespace engine {

namespace {
template <class T> std::string shortest(T value) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
#else
    // Standard libraries without floating-point to_chars (emscripten's): the fewest
    // significant digits that read back to the same number.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
    }
    return buf;
#endif
}

const char* buttonName(Button b) {
    return b == Button::Primary ? "primary" : "secondary";
}
} // namespace

std::string exactText(double value) {
    return shortest(value);
}
std::string exactText(float value) {
    return shortest(value);
}

std::string formatHeader(const ScriptHeader& h) {
    std::string out = "# Termfield input recording; replay: termfield --headless --input FILE\n";
    if (!h.version.empty()) out += "# version: " + h.version + "\n";
    if (h.seed) out += "# seed: " + std::to_string(*h.seed) + "\n";
    if (!h.scene.empty()) out += "# scene: " + h.scene + "\n";
    if (h.dt) out += "# dt: " + exactText(*h.dt) + "\n";
    if (h.touch) out += std::string("# touch: ") + (*h.touch ? "1" : "0") + "\n";
    if (h.today) {
        char day[8];
        std::snprintf(day, sizeof day, "%02d-%02d", h.today->month % 100, h.today->day % 100);
        out += std::string("# today: ") + day + "\n";
    }
    if (h.settings) {
        out += "# settings:";
        for (const auto& [key, value] : *h.settings)
            out += " " + key + "=" + std::to_string(value);
        out += "\n";
    }
    out += "# time  event\n";
    return out;
}

InputRecorder::InputRecorder(std::string file, const ScriptHeader& header) : file_(std::move(file)) {
    std::string why;
    if (!out_.open(file_, why)) {
        error_ = "cannot write the recording to " + file_ + ": " + why;
        return;
    }
    out_.write(formatHeader(header));
}

// Unwinding from a failure mid-run: the script so far has no end, so its replay runs on into
// the frame that failed.
InputRecorder::~InputRecorder() {
    close();
}

void InputRecorder::event(double time, const std::string& what) {
    out_.write(exactText(time) + " " + what + "\n");
}

// Writes the presses and releases that take a button from the replay's state to `now`,
// edges included: a click within one frame is a press and a release at the same time.
void InputRecorder::edgeEvents(double time, bool& held, const ButtonState& now, const std::string& downEvent,
                               const std::string& upEvent) {
    bool pressed = false, released = false;
    auto down = [&] {
        event(time, downEvent);
        pressed = pressed || !held;
        held = true;
    };
    auto up = [&] {
        event(time, upEvent);
        released = released || held;
        held = false;
    };
    if (now.pressed) {
        if (held) up();
        down();
    }
    if (now.released && !released) {
        if (!held) down();
        up();
    }
    if (held != now.held) now.held ? down() : up();
}

void InputRecorder::capture(const Input& input, const Display& display, double frameStart) {
    if (!ok() || finished_) return;
    if (input.pointerWorld.x != pointer_.x || input.pointerWorld.y != pointer_.y) {
        pointer_ = {input.pointerWorld.x, input.pointerWorld.y, 0};
        event(frameStart, "move " + exactText(pointer_.x) + " " + exactText(pointer_.y));
    }
    for (Button b : {Button::Primary, Button::Secondary})
        edgeEvents(frameStart, held_[static_cast<int>(b)], input.button(b),
                   std::string("press ") + buttonName(b), std::string("release ") + buttonName(b));
    for (int code = 1; code < kKeyCount; ++code) {
        const ButtonState& k = input.keys[code];
        if (!k.held && !k.pressed && !k.released && !keysHeld_[code]) continue;
        const char* name = keyName(code);
        if (!name) continue; // no script can say it; nothing the game binds
        edgeEvents(frameStart, keysHeld_[code], k, std::string("key ") + name + " down",
                   std::string("key ") + name + " up");
    }
    for (int b = 0; b < kPadButtonCount; ++b) {
        std::string name = padButtonName(static_cast<PadButton>(b));
        edgeEvents(frameStart, padHeld_[b], input.pad[b], "pad button " + name + " down",
                   "pad button " + name + " up");
    }
    for (int a = 0; a < kPadAxisCount; ++a)
        if (input.padAxes[a] != padAxes_[a]) {
            padAxes_[a] = input.padAxes[a];
            event(frameStart, std::string("pad axis ") + padAxisName(static_cast<PadAxis>(a)) + " " +
                                  exactText(padAxes_[a]));
        }
    if (input.escapePressed) event(frameStart, "key escape");
    if (input.tabPressed) event(frameStart, "key tab");
    if (input.reloadPressed) event(frameStart, "key f5");
    // A replay applies a frame's events in the order written, so a frame that both lost and
    // regained the focus writes them in the order they happened: the pause depends on it.
    if (input.focusLostLast && input.focusGained) event(frameStart, "focus gained");
    if (input.focusLost) event(frameStart, "focus lost");
    if (input.focusGained && !input.focusLostLast) event(frameStart, "focus gained");
    if (fullscreen_ != display.fullscreen) {
        fullscreen_ = display.fullscreen;
        event(frameStart, display.fullscreen ? "screen full" : "screen windowed");
    }
}

bool InputRecorder::finish(double nextFrameStart) {
    if (!finished_ && ok()) event(nextFrameStart, "end");
    return close();
}

bool InputRecorder::close() {
    if (finished_) return ok();
    finished_ = true;
    std::string why;
    if (ok() && !out_.commit(why)) error_ = "could not write the recording: " + why;
    out_.abandon();
    return ok();
}

} // namespace engine

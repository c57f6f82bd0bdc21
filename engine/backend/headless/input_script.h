// Scripted input for headless runs: a text file with one event per line.
//
//   # comments and blank lines are ignored
//   0.5  move 1.5 -2      puts the pointer at world position (1.5, -2)
//   1.0  press primary    (or secondary)
//   1.1  release primary
//   2.0  key escape       the Esc key goes down
//
// Times are seconds of unscaled time since the start; an event applies in the first frame
// that begins at or after its time, in file order among events of one frame.
#pragma once

#include "engine/platform/input.h"

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct InputEvent {
    enum class Kind { Move, Press, Release, Escape };
    double time = 0;
    Kind kind = Kind::Move;
    Vec2 world{};
    Button button = Button::Primary;
    int line = 0;
};

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `text` with every byte that is not printable (control bytes, broken UTF-8) written as \xNN,
// so a message quoting a file never garbles the terminal.
std::string printable(const std::string& text);

class InputScript {
public:
    // Throws InputScriptError naming the file and line of a malformed event.
    static InputScript parse(std::istream& in, const std::string& name);
    static InputScript load(const std::string& file);

    // Applies every event due at or before the frame's start time to the runtime's input.
    void apply(Runtime& runtime, double frameStart);
    bool done() const { return next_ >= events_.size(); }
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

} // namespace engine

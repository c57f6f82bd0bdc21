// Scripted input for headless runs: a text file with one event per line.
//
//   # comments and blank lines are ignored
//   0.5  move 1.5 -2      puts the pointer at world position (1.5, -2)
//   1.0  press primary    (or secondary)
//   1.1  release primary
//   2.0  key escape       the Esc key is tapped (or tab, the Tab key; f5, the content reload)
//   2.1  key return down  a key goes down or up, by its name in engine/platform/keys.h
//   2.2  pad button a down    a game controller's button goes down or up (a b x y back guide
//                             start leftstick rightstick leftshoulder rightshoulder dpup dpdown
//                             dpleft dpright)
//   2.3  pad axis leftx 0.7   a controller axis takes a value (leftx lefty rightx righty from
//                             -1 to 1, down and right positive; lefttrigger righttrigger 0 to 1)
//   3.0  focus lost       the window lost the keyboard focus (or "focus gained": got it back)
//   4.0  screen full      the window fills the screen now (or "screen windowed")
//   9.5  end              the run ends before the frame that begins here (recordings end so)
//
// Times are seconds of unscaled time since the start; an event applies in the first frame
// that begins at or after its time, in file order among events of one frame.
//
// A recorded script (--record) starts with `# key: value` comment lines that say how the run
// was made (ScriptHeader); to any other reader they are comments.
#pragma once

#include "engine/backend/headless/focus_pause.h"
#include "engine/platform/calendar.h"
#include "engine/platform/input.h"

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct InputEvent {
    enum class Kind {
        Move,
        Press,
        Release,
        Escape,
        Tab,
        Reload,
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        PadAxis,
        FocusLost,
        FocusGained,
        Screen,
        End
    };
    double time = 0;
    Kind kind = Kind::Move;
    Vec2 world{};
    Button button = Button::Primary;
    bool fullscreen = false; // Screen
    int key = 0;             // KeyDown, KeyUp
    PadButton padButton = PadButton::A;
    engine::PadAxis padAxis = engine::PadAxis::LeftX;
    float axisValue = 0; // PadAxis
    int line = 0;
};

// The run a recording came from, so a replay can be made the same way. Read from the comment
// lines before the first event: "# version: 0.1.0", "# seed: 3", "# scene: game",
// "# dt: 0.016666668", "# touch: 1", "# today: 12-24" (month-day), "# settings: isEnglish=1
// winNum=0". Every field is optional.
struct ScriptHeader {
    std::string version; // the program that recorded it
    std::optional<std::uint32_t> seed;
    std::string scene;
    std::optional<float> dt; // the fixed frame delta the recording ran on
    std::optional<bool> touch;
    std::optional<CalendarDay> today;                   // the day the recording took as today
    std::optional<std::map<std::string, int>> settings; // the stored settings the run started with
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
    // A recording (its header names a frame delta) without an "end" line gets one a second
    // after its last event (cutShort() says so).
    static InputScript parse(std::istream& in, const std::string& name);
    // Also throws when the file cannot be read whole; warns of a recording cut short.
    static InputScript load(const std::string& file);

    // Applies every event due at or before the frame's start time to the runtime's input.
    void apply(Runtime& runtime, double frameStart);
    bool done() const { return next_ >= events_.size(); }
    // An "end" event has come due: the run stops before this frame.
    bool ended() const { return ended_; }
    const std::vector<InputEvent>& events() const { return events_; }
    const ScriptHeader& header() const { return header_; }
    bool cutShort() const { return cutShort_; }

private:
    std::vector<InputEvent> events_;
    ScriptHeader header_;
    std::size_t next_ = 0;
    bool ended_ = false;
    bool cutShort_ = false;
    FocusPause focus_;
};

} // namespace engine

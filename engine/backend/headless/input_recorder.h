// Writes the input of each frame as an input script (--record), so the run can be replayed
// with --input. A header of "# key: value" lines (ScriptHeader) says how the run was made.
//
// The file is written beside its final place under a temporary name and renamed over the
// final name when the recording finishes (files::Replacement), so a failed or unfinished write
// never leaves half a script under the name asked for, and a device or folder at the name is
// refused before the run.
#pragma once

#include "engine/backend/headless/input_script.h"
#include "engine/platform/display.h"
#include "engine/platform/file_replace.h"
#include "engine/platform/input.h"

#include <optional>
#include <string>

namespace engine {

// The header as comment lines, each ending in a newline.
std::string formatHeader(const ScriptHeader& header);

// Seconds and positions as the shortest text that reads back to the same number.
std::string exactText(double value);
std::string exactText(float value);

class InputRecorder {
public:
    // Opens the temporary file and writes the header; check ok() before the run.
    InputRecorder(std::string file, const ScriptHeader& header);
    // An unfinished recording is finished (as on a normal exit) or, if that fails, removed.
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Call once a frame, after the frame's input is complete (backend and bot) and before the
    // frame runs; `frameStart` is the unscaled time the frame begins at, as replays compare it.
    void capture(const Input& input, const Display& display, double frameStart);
    // Ends the script at `nextFrameStart` (the frame that will not run), flushes, closes and
    // moves it to its name; false (with error()) when it failed, and then nothing is left.
    bool finish(double nextFrameStart);

private:
    void event(double time, const std::string& what);
    bool close();
    // Writes the edges that take a button, key or pad button from the replay's state `held`
    // to `now`; `down` and `up` are the events that say so.
    void edgeEvents(double time, bool& held, const ButtonState& now, const std::string& down,
                    const std::string& up);

    std::string file_;
    files::Replacement out_;
    std::string error_;
    bool finished_ = false;
    Vec3 pointer_{}; // where the replay's pointer is: the input's starts at the origin
    bool held_[2] = {false, false};
    bool keysHeld_[kKeyCount] = {};
    bool padHeld_[kPadButtonCount] = {};
    float padAxes_[kPadAxisCount] = {};
    std::optional<bool> fullscreen_; // written in the first frame: the replay's start may differ
};

} // namespace engine

// The window backend: an SDL2 window that draws the scene's presentation state, plays its
// sounds and reads the mouse and touch screen.
//
// The scene is drawn straight into the window at the letterboxed view's size in output pixels
// (HiDPI screens get their full resolution), between black bars. Screenshots draw the same
// state once more into an off-screen picture of the window's size and save that (a hidden
// window, for headless pictures, has the logical view's size, 1920x1080).
// Keys: Alt+Enter and F11 toggle full screen, F12 saves a screenshot into the data folder,
// F3 shows or hides the frame statistics overlay (and starts measuring on first use); Esc
// reaches the game as Input::escapePressed, F5 as Input::reloadPressed (the content is read again).
// The window opens where the player left it (window_placement.h).
#pragma once

#include "engine/backend/backend.h"
#include "engine/backend/headless/input_script.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Library;
class Settings;

struct WindowOptions {
    bool fullscreen = false;
    bool touch = false;
    bool hiddenWindow = false; // render without showing a window (screenshots in CI); silent
    bool showStats = false;    // the frame statistics overlay from the start (also in screenshots)
    // Step at this fixed delta without pacing (with hiddenWindow: headless runs with pictures).
    std::optional<float> fixedDelta;
    // With fixedDelta: still one step per fixed delta of wall-clock time, so a recorded match
    // plays at its normal speed whatever the display's refresh rate.
    bool paceFixedDelta = false;
    // The run is recorded (or replays a recording): nothing but the frame's input may change
    // the scene, so sounds that play out leave their sources as they are
    // (AudioPlayer::leaveSceneState).
    bool recorded = false;
    // Scripted input instead of the mouse and touch screen.
    std::optional<InputScript> script;
    // The line shown in the window after F12 saved a screenshot named `fileName` (null: the
    // name alone).
    std::function<std::string(const std::string& fileName)> screenshotNote;
    // Where the window's place (display, position, size) is read from at start and stored at
    // the end, and the key under which F11 and Alt+Enter store full screen; null: a window of
    // the default size, centred, that leaves nothing behind.
    Settings* remember = nullptr;
    std::string fullscreenSetting;
};

// Null, with the reason in `error`, when no window can be made (no display, no usable font).
std::unique_ptr<Backend> makeWindowBackend(WindowOptions options, Library& library, std::string& error);

} // namespace engine

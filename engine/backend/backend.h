// What the program's main loop needs of a platform: this frame's input and delta, and a
// place to show the frame. The headless backend runs on a fixed delta with scripted input;
// the window backend draws, plays sound and reads the mouse and touch screen.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Runtime;

class Backend {
public:
    virtual ~Backend() = default;
    // Frame step 1: clears last frame's button edges and feeds this frame's events.
    virtual void pollInput(Runtime& runtime) = 0;
    // Real seconds this frame lasts (fixed when headless).
    virtual float frameDelta() = 0;
    // Draws and plays the frame (after the frame's logic).
    virtual void present(Runtime&) {}
    // False once the user closed the window or the input script reached its end; checked
    // after pollInput too, so the frame that saw it does not run.
    virtual bool open() const { return true; }
    // The content was read again: `media` names the pictures and sounds (content-relative)
    // that changed, to be read again before they are next drawn or played.
    virtual void contentReloaded(const std::vector<std::string>& /*media*/) {}
    // Shows a short note over the game for a few seconds (an error until the next note).
    virtual void showNote(const std::string& /*text*/, bool /*error*/) {}
    // Writes the last presented frame as PNG; false (with a message) when it cannot.
    virtual bool screenshot(Runtime&, const std::string& /*file*/, std::string& error) {
        error = "this backend draws nothing";
        return false;
    }
};

} // namespace engine

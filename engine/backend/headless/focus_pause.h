// The pause a window takes while it has lost the keyboard focus: the scene's time stands
// still (where the scene asks for it) until the focus comes back. Shared by the window and by
// replayed scripts, which carry the focus changes a recording saw.
#pragma once

namespace engine {

class Runtime;

class FocusPause {
public:
    // Marks the frame's input (focusLost) and stops the scene's time if it pauses on focus loss.
    void lost(Runtime& runtime);
    // Marks the frame's input (focusGained) and lets the time run on, unless the game set a
    // time scale of its own meanwhile or holds time still itself (a pause menu): that one stays.
    void gained(Runtime& runtime);

private:
    bool paused_ = false;
    float scaleBefore_ = 1;
};

} // namespace engine

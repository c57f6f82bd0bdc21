// Pointer and button state for one frame, fed by a backend (window or script).
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class Button { Primary = 0, Secondary = 1 };

struct ButtonState {
    bool held = false;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
};

struct Input {
    ButtonState buttons[2];
    Vec2 pointerScreen{}; // logical view pixels, origin top left
    Vec3 pointerWorld{};  // the pointer in world units (z = 0)
    bool touchMode = false;
    bool escapePressed = false; // the Esc key went down this frame
    bool tabPressed = false;    // the Tab key went down this frame
    bool reloadPressed = false; // the F5 key went down this frame: read the content again
    bool focusLost = false;     // the window lost the keyboard focus this frame
    bool focusGained = false;   // the window got the keyboard focus back this frame
    bool focusLostLast = false; // both happened this frame and the loss came last

    const ButtonState& button(Button b) const { return buttons[static_cast<int>(b)]; }
    bool held(Button b = Button::Primary) const { return button(b).held; }
    bool pressed(Button b = Button::Primary) const { return button(b).pressed; }
    bool released(Button b = Button::Primary) const { return button(b).released; }

    // Per-frame edges are cleared at the start of each frame, then the backend feeds events.
    void beginFrame() {
        for (auto& s : buttons)
            s.pressed = s.released = false;
        escapePressed = tabPressed = reloadPressed = focusLost = focusGained = focusLostLast = false;
    }
    void press(Button b) {
        auto& s = buttons[static_cast<int>(b)];
        if (!s.held) s.pressed = true;
        s.held = true;
    }
    void release(Button b) {
        auto& s = buttons[static_cast<int>(b)];
        if (s.held) s.released = true;
        s.held = false;
    }
};

} // namespace engine

// Pointer, button, key and game controller state for one frame, fed by a backend (window or
// script).
#pragma once

#include "engine/core/math.h"
#include "engine/platform/keys.h"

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
    bool escapePressed = false;  // the Esc key went down this frame
    bool tabPressed = false;     // the Tab key went down this frame
    bool reloadPressed = false;  // the F5 key went down this frame: read the content again
    bool focusLost = false;      // the window lost the keyboard focus this frame
    bool focusGained = false;    // the window got the keyboard focus back this frame
    bool focusLostLast = false;  // both happened this frame and the loss came last
    ButtonState keys[kKeyCount]; // by key code (keys.h)
    ButtonState pad[kPadButtonCount];
    float padAxes[kPadAxisCount] = {}; // sticks -1..1 (down and right positive), triggers 0..1

    const ButtonState& button(Button b) const { return buttons[static_cast<int>(b)]; }
    bool held(Button b = Button::Primary) const { return button(b).held; }
    bool pressed(Button b = Button::Primary) const { return button(b).pressed; }
    bool released(Button b = Button::Primary) const { return button(b).released; }

    // Per-frame edges are cleared at the start of each frame, then the backend feeds events.
    void beginFrame() {
        for (auto& s : buttons)
            s.pressed = s.released = false;
        for (auto& s : keys)
            s.pressed = s.released = false;
        for (auto& s : pad)
            s.pressed = s.released = false;
        escapePressed = tabPressed = reloadPressed = focusLost = focusGained = focusLostLast = false;
    }
    void press(Button b) { down(buttons[static_cast<int>(b)]); }
    void release(Button b) { up(buttons[static_cast<int>(b)]); }
    void keyDown(int code) {
        if (code > 0 && code < kKeyCount) down(keys[code]);
    }
    void keyUp(int code) {
        if (code > 0 && code < kKeyCount) up(keys[code]);
    }
    void padDown(PadButton b) { down(pad[static_cast<int>(b)]); }
    void padUp(PadButton b) { up(pad[static_cast<int>(b)]); }
    const ButtonState& key(int code) const {
        static const ButtonState none;
        return code > 0 && code < kKeyCount ? keys[code] : none;
    }
    const ButtonState& padButton(PadButton b) const { return pad[static_cast<int>(b)]; }
    float padAxis(PadAxis a) const { return padAxes[static_cast<int>(a)]; }
    // Lets go of every key and pad button (the window lost the focus; the last pad went away).
    void releaseKeys() {
        for (auto& s : keys)
            up(s);
    }
    void releasePad() {
        for (auto& s : pad)
            up(s);
        for (float& a : padAxes)
            a = 0;
    }

private:
    static void down(ButtonState& s) {
        if (!s.held) s.pressed = true;
        s.held = true;
    }
    static void up(ButtonState& s) {
        if (s.held) s.released = true;
        s.held = false;
    }
};

// Notices the mouse taking over from keys or a pad: the pointer moved since the last frame it
// was looked at, or a button was pressed. The first look only learns where the pointer is.
class PointerWatch {
public:
    bool tookOver(const Input& in) {
        Vec3 at = in.pointerWorld;
        bool moved = seen_ && (at.x != last_.x || at.y != last_.y);
        last_ = at;
        seen_ = true;
        return moved || in.pressed(Button::Primary) || in.pressed(Button::Secondary);
    }

private:
    Vec3 last_{};
    bool seen_ = false;
};

} // namespace engine

// SDL events to engine input. The left mouse button and the first finger on a touch screen
// are the primary button, the right mouse button the secondary one. SDL also makes mouse
// events out of touches (and touches out of the mouse, when asked to); those copies are
// dropped so one tap counts as exactly one press.
//
// Keys reach the input by their scancode (their place on the keyboard, whatever the layout).
// Game controllers are opened as SDL announces them (at start and when one is plugged in) and
// closed when unplugged; every open controller feeds the one pad of the input, and when the
// last goes its buttons and sticks let go.
#pragma once

#include "engine/core/math.h"
#include "engine/platform/input.h"

#include <SDL2/SDL.h>

#include <map>
#include <optional>

namespace engine {

class EventTranslator {
public:
    // Feeds one event into input; `window` is the window's size in window coordinates.
    // Returns true when the event was pointer input (a move or a button).
    bool feed(const SDL_Event& event, Input& input, Vec2 window);
    // Releases held buttons and keys: one let go while the window had no focus never arrives.
    void releaseAll(Input& input);
    // Closes the open game controllers (before SDL shuts down).
    void closePads();
    int padCount() const { return static_cast<int>(pads_.size()); }

    // The pointer's last place in window coordinates, once any pointer event arrived.
    std::optional<Vec2> pointer() const { return pointer_; }
    bool touching() const { return finger_.has_value(); }

private:
    std::optional<Vec2> pointer_;
    std::optional<SDL_FingerID> finger_; // the finger acting as the primary button
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace engine

/*
 * Turns each SDL event into calls on Input, keeping three things between events: the pointer's
 * last place, the finger that holds the primary button, and the open controllers by joystick id.
 * The helpers at the top convert SDL's button and axis numbers, and a button without an engine
 * counterpart comes back empty and is skipped. The result of feed marks pointer input only, so key
 * and pad events return false even when they were applied.
 */
#include "engine/backend/sdl/event_translator.h"

#include "engine/platform/log.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
std::optional<Button> mouseButton(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return Button::Primary;
    if (sdlButton == SDL_BUTTON_RIGHT) return Button::Secondary;
    return std::nullopt;
}

std::optional<PadButton> padButton(Uint8 sdlButton) {
    // The engine's pad buttons follow SDL's standard controller layout, in its order.
    if (sdlButton >= kPadButtonCount) return std::nullopt;
    // The number is taken over as it is, so reordering PadButton would silently remap the buttons.
    return static_cast<PadButton>(sdlButton);
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the clamp
// brings it back. A trigger's range is 0 to 1, so 16384 gives about 0.5.
float axisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    float v = static_cast<float>(raw) / 32767.0f;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(v, 0.0f, 1.0f);
    return std::clamp(v, -1.0f, 1.0f);
}
} // namespace

bool EventTranslator::feed(const SDL_Event& e, Input& input, Vec2 window) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointer_ = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        pointer_ = Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        if (auto b = mouseButton(e.button.button)) {
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.press(*b);
            else
                input.release(*b);
        }
        // True for a middle button too: it presses nothing, but the pointer has moved.
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        if (e.type == SDL_FINGERDOWN && !finger_) {
            finger_ = e.tfinger.fingerId;
            input.press(Button::Primary);
        }
        // A first finger passes, since finger_ was set just above. Another finger is ignored until
        // the first lifts, and then takes over only with a new touch down.
        if (!finger_ || *finger_ != e.tfinger.fingerId) return false; // a second finger
        // SDL gives touch places as fractions of the window: x 0.25 in a window 800 wide becomes
        // 200.
        pointer_ = Vec2{e.tfinger.x * window.x, e.tfinger.y * window.y};
        if (e.type == SDL_FINGERUP) {
            finger_.reset();
            input.release(Button::Primary);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Drops the repeats of a held key, so one press gives one keyDown.
        if (e.key.repeat) return false;
        if (e.type == SDL_KEYDOWN)
            input.keyDown(static_cast<int>(e.key.keysym.scancode));
        else
            input.keyUp(static_cast<int>(e.key.keysym.scancode));
        return false;
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device index here; later events name the opened joystick's id.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) {
            log::warning(std::string("cannot open the game controller: ") + SDL_GetError());
            return false;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
            // SDL counts opens of the same controller, so this gives back only the extra one and
            // the stored pointer stays valid.
            SDL_GameControllerClose(pad); // announced twice (at start and as added)
            return false;
        }
        pads_[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        log::info(std::string("game controller connected: ") + (name ? name : "unnamed"));
        return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) return false;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        log::info("game controller disconnected");
        if (pads_.empty()) input.releasePad();
        return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = padButton(e.cbutton.button)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input.padDown(*b);
            else
                input.padUp(*b);
        }
        return false;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis < kPadAxisCount) {
            auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            input.padAxes[e.caxis.axis] = axisValue(axis, e.caxis.value);
        }
        return false;
    default:
        return false;
    }
}

// With the finger forgotten, its later motion and lift are ignored until a new touch down.
// Controllers stay open and the pointer keeps its place.
void EventTranslator::releaseAll(Input& input) {
    finger_.reset();
    input.release(Button::Primary);
    input.release(Button::Secondary);
    input.releaseKeys();
    input.releasePad();
}

void EventTranslator::closePads() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    // Emptying the map keeps a second call from closing the same pointers again.
    pads_.clear();
}

} // namespace engine

/*
 * Turns SDL mouse and touch events into presses and releases of the engine's buttons and a last
 * pointer place. A touch is followed by its id in finger_, from the first contact to the lift, and
 * other fingers are ignored meanwhile.
 */
#include "engine/backend/sdl/event_translator.h"

namespace engine {

namespace {
std::optional<Button> mouseButton(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return Button::Primary;
    if (sdlButton == SDL_BUTTON_RIGHT) return Button::Secondary;
    return std::nullopt;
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
        // Other mouse buttons press nothing, yet they still move the pointer and count as pointer
        // input.
        if (auto b = mouseButton(e.button.button)) {
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.press(*b);
            else
                input.release(*b);
        }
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
        // Tested after the press above, so a finger just taken on passes.
        if (!finger_ || *finger_ != e.tfinger.fingerId) return false; // a second finger
        // SDL gives touch places as fractions of the window: 0.25 across a window 800 wide is 200.
        pointer_ = Vec2{e.tfinger.x * window.x, e.tfinger.y * window.y};
        if (e.type == SDL_FINGERUP) {
            finger_.reset();
            input.release(Button::Primary);
        }
        return true;
    }
    default:
        return false;
    }
}

// A finger still down is ignored from here on; its moves no longer match, and a new touch must
// begin.
void EventTranslator::releaseAll(Input& input) {
    finger_.reset();
    input.release(Button::Primary);
    input.release(Button::Secondary);
}

} // namespace engine

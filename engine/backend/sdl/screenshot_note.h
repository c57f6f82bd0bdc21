// The short note a saved screenshot leaves in the window: one line with the file's name in a
// dark box at the view's bottom right (clear of the title's counter and the shop row), for a
// few seconds, then fading. It is drawn in the window only, never into the pictures.
#pragma once

#include "engine/backend/sdl/letterbox.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <string>

namespace engine {

class TextCache;

class ScreenshotNote {
public:
    static constexpr double kShowSeconds = 3.0;
    static constexpr double kFadeSeconds = 0.5;

    void show(std::string line);
    void draw(SDL_Renderer* renderer, TextCache& texts, const Viewport& view);

private:
    std::string line_;
    std::chrono::steady_clock::time_point since_{};
};

} // namespace engine

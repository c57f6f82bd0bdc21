// A note over the game in the view's top centre: what came of a content reload. A plain note
// fades after a few seconds; an error stays until the next note, so a modder can read the file
// and place it names while fixing it. Drawn in view pixels, so it reads the same at any window
// size, and in screenshots too.
#pragma once

#include "engine/backend/sdl/letterbox.h"

#include <SDL2/SDL.h>

#include <string>

namespace engine {

class TextCache;

class NoteOverlay {
public:
    static constexpr double kShownSeconds = 5;

    void show(const std::string& text, bool error, double now);
    void draw(SDL_Renderer* renderer, TextCache& texts, const Viewport& view, double now) const;
    bool visible(double now) const;

private:
    std::string text_;
    bool error_ = false;
    double shownAt_ = 0;
};

} // namespace engine

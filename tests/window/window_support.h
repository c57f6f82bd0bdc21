// Helpers of the window tests: running the program, reading its screenshots.
#pragma once

#include "support/program.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <string>

namespace window_support {

// An unset DISPLAY and an empty one both count as no display. The pointer is tested first because
// getenv returns null for an unset variable.
inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

using Result = testing_support::ProgramResult;
using testing_support::runProgram;

inline std::string tempFile(const std::string& name) {
    return testing_support::tempPath("window-" + name);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A loaded PNG as RGBA bytes.
class Picture {
public:
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // RGBA32 fixes the bytes in memory as R, G, B, A on any byte order, which at() relies
            // on.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // A copy would free the same surface twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Call only when ok() and with x and y inside the picture; neither is checked. Rows step by
    // pitch, which can exceed width × 4.
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Sum of the channel differences: (255,0,0) against (250,10,0) gives 15.
inline int distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace window_support

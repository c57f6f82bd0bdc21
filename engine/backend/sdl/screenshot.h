// Writing what a render target holds as a PNG.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace engine {

// Reads the whole of `target` (a render-target texture) and writes it as an opaque PNG,
// making missing folders. False with the reason on failure.
bool writeScreenshot(SDL_Renderer* renderer, SDL_Texture* target, const std::string& file,
                     std::string& error);

} // namespace engine

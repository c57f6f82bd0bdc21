#include "engine/backend/sdl/screenshot.h"

#include <SDL2/SDL_image.h>

#include <filesystem>

namespace engine {

bool writeScreenshot(SDL_Renderer* renderer, SDL_Texture* target, const std::string& file,
                     std::string& error) {
    int w = 0, h = 0;
    if (!target || SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = "no frame has been drawn";
        return false;
    }
    SDL_Surface* read = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!read) {
        error = SDL_GetError();
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    int status = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, read->pixels, read->pitch);
    SDL_SetRenderTarget(renderer, previous);
    if (status != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        SDL_FreeSurface(read);
        return false;
    }
    // PNGs of the game are opaque, whatever alpha the drawing left in the picture.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = out != nullptr;
    if (ok) {
        SDL_SetSurfaceBlendMode(read, SDL_BLENDMODE_NONE);
        ok = SDL_BlitSurface(read, nullptr, out, nullptr) == 0;
    }
    if (ok) {
        std::error_code ec;
        auto parent = std::filesystem::path(file).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(out, file.c_str()) == 0;
    }
    if (!ok) error = "cannot write " + file + ": " + SDL_GetError();
    if (out) SDL_FreeSurface(out);
    SDL_FreeSurface(read);
    return ok;
}

} // namespace engine

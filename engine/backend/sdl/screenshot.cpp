/*
 * Copies a render target's pixels into a surface, drops their alpha, encodes them as a PNG in
 * memory and hands the finished bytes to files::replaceFile. A second function picks a path that
 * is not taken yet, which a caller can then write to. Failures come back as a false or empty
 * result with the reason in `error`, and the renderer gets its previous target back after the
 * read.
 */
#include "engine/backend/sdl/screenshot.h"

#include "engine/platform/file_replace.h"

#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// An SDL stream that collects what is written into a byte vector, so the PNG is complete in
// memory before the file is touched and every failure of the file itself can be seen.
SDL_RWops* memoryWriter(std::vector<char>& bytes) {
    // Only the address of `bytes` is stored, so the vector must outlive the stream.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<char>*>(self->hidden.unknown.data1)->size());
    };
    // Writes only append, so the requested offset is ignored and the end is reported as the
    // position.
    rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 { return self->size(self); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts objects here, not bytes: size 4 with count 3 appends 12 bytes and returns 3. A
    // smaller result would signal a failed write.
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<char>*>(self->hidden.unknown.data1);
        const char* p = static_cast<const char*>(data);
        out->insert(out->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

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
    // Restored before the status is checked, so a failed read also leaves the caller's target in
    // place.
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
        // A surface with alpha blends by default, which would darken translucent pixels against
        // the black RGB24 surface. With blending off their colours are copied unchanged.
        SDL_SetSurfaceBlendMode(read, SDL_BLENDMODE_NONE);
        ok = SDL_BlitSurface(read, nullptr, out, nullptr) == 0;
    }
    std::vector<char> png;
    SDL_RWops* sink = ok ? memoryWriter(png) : nullptr;
    // The final 1 makes SDL_image close the stream, which frees it; the bytes stay in `png`.
    ok = sink && IMG_SavePNG_RW(out, sink, 1) == 0;
    if (!ok)
        error = "cannot make the picture for " + file + ": " + SDL_GetError();
    else
        ok = files::replaceFile(file, std::string_view(png.data(), png.size()), error);
    if (out) SDL_FreeSurface(out);
    SDL_FreeSurface(read);
    return ok;
}

std::filesystem::path freshScreenshotFile(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return {};
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char stamp[48];
    std::tm local{};
    localtime_r(&seconds, &local);
    // The date and time take n = 15 characters, and the milliseconds are appended from there:
    // 20260101-120000 becomes 20260101-120000-123.
    std::size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::snprintf(stamp + n, sizeof stamp - n, "-%03d", static_cast<int>(ms));
    std::string base = "termfield-" + std::string(stamp);
    std::filesystem::path file = folder / (base + ".png");
    for (int k = 2; std::filesystem::exists(file, ec); ++k)
        file = folder / (base + "-" + std::to_string(k) + ".png");
    return file;
}

} // namespace engine

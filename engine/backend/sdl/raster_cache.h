// SVG sprites rasterised once per content and size, kept on disk so the next start loads the
// pixels instead of rasterising again (rasterising is most of a cold start).
//
// Files are named by a hash of the SVG's bytes and the raster size, so a changed SVG gets a
// new file and is rasterised again, whatever its name. Each file carries its size and a
// checksum of its pixels: a damaged, truncated or foreign file is ignored and written anew.
// The cache is only ever a shortcut: when its folder cannot be read or written the pictures
// are rasterised as if it were not there (said once in the log).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The size an SVG declares on its root element (plain or px width and height, else the
// viewBox), the size the rasteriser gives it; nothing when it says something else (percent,
// other units, fractions), and the caller asks the rasteriser instead.
struct SvgSize {
    int w = 0, h = 0;
};
std::optional<SvgSize> declaredSvgSize(const std::string& svg);

class RasterCache {
public:
    // An empty folder: no disk cache, every picture is rasterised.
    explicit RasterCache(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Under the user's cache folder, one subfolder per cache format and rasteriser version.
    static std::filesystem::path defaultDir();

    // The SVG (its bytes) at w x h pixels as an RGBA32 surface (caller frees), from disk when
    // cached there, else rasterised and stored. Null when the SVG cannot be rasterised.
    SDL_Surface* picture(const std::string& svg, int w, int h);

    struct Counts {
        int rasterised = 0;
        int fromDisk = 0;
    };
    const Counts& counts() const { return counts_; }

    static std::uint64_t hashOf(const void* data, std::size_t size);

private:
    std::filesystem::path fileFor(const std::string& svg, int w, int h) const;
    SDL_Surface* read(const std::filesystem::path& file, int w, int h) const;
    void write(const std::filesystem::path& file, SDL_Surface* surface);

    std::filesystem::path dir_;
    Counts counts_;
    bool warned_ = false;
};

} // namespace engine

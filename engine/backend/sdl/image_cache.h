// Sprite pictures as textures. SVGs are rasterised at the size the camera shows them, with
// the scale rounded up to steps of a quarter octave, so a scale tween re-rasterises a handful
// of times instead of every frame; PNGs load once at their own size. Rasterised pixels are
// kept on disk (RasterCache), so a later start skips the rasteriser. Each picture can have a
// white silhouette (same alpha, white colour) for the flash effect, made on first use.
// Pictures unused for a while are dropped.
//
// Files are interned once into small ids, so drawing a frame asks for pictures by number:
// no string keys are built and no maps searched per sprite.
#pragma once

#include "engine/backend/sdl/raster_cache.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ImageCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Texture* white = nullptr; // made by silhouette()
        int w = 0, h = 0;
        float scale = 1;     // the rasterising scale (SVG)
        bool opaque = false; // every pixel fully opaque: drawn at full alpha it needs no blending
        std::uint64_t lastUsed = 0;
    };
    using FileId = int;

    // `rasterDir`: where rasterised SVGs are kept between runs (empty: nowhere).
    ImageCache(SDL_Renderer* renderer, std::filesystem::path contentDir,
               std::filesystem::path rasterDir = RasterCache::defaultDir())
        : renderer_(renderer), dir_(std::move(contentDir)), raster_(std::move(rasterDir)) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The id of a content file (the same for the same path all run long).
    FileId fileId(const std::string& file);
    // The picture of a file for drawing about pixelW x pixelH output pixels; null when the
    // file cannot be read (warned about once). Valid until the next endFrame().
    Picture* get(FileId file, float pixelW, float pixelH);
    // The white silhouette of a picture got from `file`.
    SDL_Texture* silhouette(FileId file, Picture& picture);

    // The content files changed on disk: their pictures are dropped and the files read again
    // when next drawn (their ids stay).
    void reread(const std::vector<std::string>& files);

    // Drops what was not drawn for a while; call once per presented frame.
    void endFrame();
    std::size_t size() const;
    const RasterCache& raster() const { return raster_; }

    // The rasterising scale for a wanted one: the next quarter-octave step at or above it.
    static float bucketScale(float wanted);

private:
    struct File {
        std::string path;
        bool svg = false;
        bool read = false; // tried to read it
        bool ok = false;   // readable, with a size
        int w = 0, h = 0;  // natural size
        std::string bytes; // an SVG's text, rasterised again at other sizes
        std::vector<std::unique_ptr<Picture>> pictures;
    };
    File& file(FileId id);
    SDL_Surface* load(File& f, float scale);

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    RasterCache raster_;
    std::vector<File> files_;
    std::unordered_map<std::string, FileId> ids_;
    std::uint64_t frame_ = 1;
};

// True when every pixel of the surface is fully opaque (a format without alpha, or alpha 255
// throughout); false when unsure (formats of other than 32 bits with alpha).
bool fullyOpaque(SDL_Surface* surface);

// An SDL surface converted to a white copy with the same alpha (new surface, caller frees).
SDL_Surface* whiteSilhouette(SDL_Surface* source);

} // namespace engine

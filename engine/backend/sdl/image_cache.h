// Sprite pictures as textures. SVGs are rasterised at the size the camera shows them, with
// the scale rounded up to steps of a quarter octave, so a scale tween re-rasterises a handful
// of times instead of every frame; PNGs load once at their own size. Each picture can have a
// white silhouette (same alpha, white colour) for the flash effect, made on first use.
// Pictures unused for a while are dropped.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class ImageCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Texture* white = nullptr; // made by silhouette()
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };

    ImageCache(SDL_Renderer* renderer, std::filesystem::path contentDir)
        : renderer_(renderer), dir_(std::move(contentDir)) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The picture of a content file for drawing about pixelW x pixelH output pixels; null when
    // the file cannot be read (warned about once).
    Picture* get(const std::string& file, float pixelW, float pixelH);
    // The white silhouette of a picture got from `file`.
    SDL_Texture* silhouette(const std::string& file, Picture& picture);

    // Drops what was not drawn for a while; call once per presented frame.
    void endFrame();
    std::size_t size() const { return pictures_.size(); }

    // The rasterising scale for a wanted one: the next quarter-octave step at or above it.
    static float bucketScale(float wanted);

private:
    struct Natural {
        int w = 0, h = 0;
        bool ok = false;
    };
    SDL_Surface* load(const std::string& file, float scale, const Natural& natural);
    const Natural& naturalSize(const std::string& file);
    static bool isSvg(const std::string& file);

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    std::map<std::string, Picture> pictures_; // by file and bucket
    std::map<std::string, Natural> natural_;
    std::uint64_t frame_ = 1;
};

// An SDL surface converted to a white copy with the same alpha (new surface, caller frees).
SDL_Surface* whiteSilhouette(SDL_Surface* source);

} // namespace engine

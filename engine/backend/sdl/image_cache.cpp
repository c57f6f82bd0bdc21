#include "engine/backend/sdl/image_cache.h"

#include "engine/platform/log.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::uint64_t kKeepFrames = 600; // about ten seconds at 60 frames per second
constexpr float kStepsPerOctave = 4;
} // namespace

ImageCache::~ImageCache() {
    for (auto& [key, p] : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.white) SDL_DestroyTexture(p.white);
    }
}

bool ImageCache::isSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

float ImageCache::bucketScale(float wanted) {
    if (!(wanted > 0)) return 1.0f / 64;
    float step = std::ceil(std::log2(wanted) * kStepsPerOctave - 1e-4f);
    return std::exp2(step / kStepsPerOctave);
}

const ImageCache::Natural& ImageCache::naturalSize(const std::string& file) {
    auto it = natural_.find(file);
    if (it != natural_.end()) return it->second;
    Natural n;
    std::string path = (dir_ / file).string();
    SDL_Surface* s = nullptr;
    if (isSvg(file)) {
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            s = IMG_LoadSizedSVG_RW(rw, 0, 0);
            SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(path.c_str());
    }
    if (s) {
        n = {s->w, s->h, s->w > 0 && s->h > 0};
        SDL_FreeSurface(s);
    }
    if (!n.ok) log::warning("cannot read the picture " + path + ": " + IMG_GetError());
    return natural_[file] = n;
}

SDL_Surface* ImageCache::load(const std::string& file, float scale, const Natural& natural) {
    std::string path = (dir_ / file).string();
    if (!isSvg(file)) return IMG_Load(path.c_str());
    int w = std::clamp(static_cast<int>(std::ceil(natural.w * scale)), 1, kMaxSide);
    int h = std::clamp(static_cast<int>(std::ceil(natural.h * scale)), 1, kMaxSide);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

ImageCache::Picture* ImageCache::get(const std::string& file, float pixelW, float pixelH) {
    const Natural& natural = naturalSize(file);
    if (!natural.ok) return nullptr;
    float scale = 1;
    std::string key = file;
    if (isSvg(file)) {
        float wanted =
            std::max(pixelW / static_cast<float>(natural.w), pixelH / static_cast<float>(natural.h));
        // Never rasterise past the largest texture side, whatever the camera asks for.
        float most = static_cast<float>(kMaxSide) / static_cast<float>(std::max(natural.w, natural.h));
        scale = std::min(bucketScale(wanted), bucketScale(most));
        key.append("@").append(std::to_string(scale));
    }
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Picture p;
        if (SDL_Surface* s = load(file, scale, natural)) {
            p.texture = SDL_CreateTextureFromSurface(renderer_, s);
            p.w = s->w;
            p.h = s->h;
            SDL_FreeSurface(s);
        }
        if (!p.texture) {
            log::warning("cannot make a texture of " + file + ": " + SDL_GetError());
            natural_[file].ok = false; // stop trying every frame
            return nullptr;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        it = pictures_.emplace(key, p).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_Texture* ImageCache::silhouette(const std::string& file, Picture& picture) {
    if (picture.white) return picture.white;
    const Natural& natural = naturalSize(file);
    if (!natural.ok) return nullptr;
    float scale = static_cast<float>(picture.w) / static_cast<float>(natural.w);
    SDL_Surface* s = load(file, isSvg(file) ? scale : 1.0f, natural);
    if (!s) return nullptr;
    if (SDL_Surface* white = whiteSilhouette(s)) {
        picture.white = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_FreeSurface(white);
        if (picture.white) SDL_SetTextureBlendMode(picture.white, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    return picture.white;
}

void ImageCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.white) SDL_DestroyTexture(it->second.white);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Surface* whiteSilhouette(SDL_Surface* source) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(s);
    return s;
}

} // namespace engine

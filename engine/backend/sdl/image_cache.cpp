/*
 * Loads image files and hands them out as SDL textures, addressed by small ids. get() reads a
 * file's natural size through file(), picks a scale, then returns a picture already made at that
 * scale or builds one through load(). Each use stamps the picture with frame_, and endFrame()
 * advances that counter and frees what has gone stale. Textures belong to the renderer, so the
 * cache has to be destroyed before it.
 */
#include "engine/backend/sdl/image_cache.h"

#include "engine/platform/log.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::uint64_t kKeepFrames = 600; // about ten seconds at 60 frames per second
constexpr float kStepsPerOctave = 4;

bool isSvg(const std::string& file) {
    // With a shorter name size() - 4 would wrap around and substr() would throw.
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// The freed pointers stay in `p`, so every caller discards the Picture straight afterwards.
void destroy(ImageCache::Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.white) SDL_DestroyTexture(p.white);
}
} // namespace

ImageCache::~ImageCache() {
    for (File& f : files_)
        for (auto& p : f.pictures)
            destroy(*p);
}

// Example: 0.7 has log2 -0.515, times 4 is -2.06, rounded up to -2, which gives 2^-0.5 = 0.707.
// The negated test also catches NaN.
float ImageCache::bucketScale(float wanted) {
    if (!(wanted > 0)) return 1.0f / 64;
    // The small subtraction keeps a scale that already is a step, but off by float noise, from
    // climbing to the next one.
    float step = std::ceil(std::log2(wanted) * kStepsPerOctave - 1e-4f);
    return std::exp2(step / kStepsPerOctave);
}

// An id is the index into files_, so entries are never erased or reordered. Adding one may move
// the vector, so a File& must not be held across this call.
ImageCache::FileId ImageCache::fileId(const std::string& path) {
    auto [it, added] = ids_.try_emplace(path, static_cast<FileId>(files_.size()));
    if (added) {
        File f;
        f.path = path;
        f.svg = isSvg(path);
        files_.push_back(std::move(f));
    }
    return it->second;
}

std::size_t ImageCache::size() const {
    std::size_t n = 0;
    for (const File& f : files_)
        n += f.pictures.size();
    return n;
}

// The file's natural size, read on first use. An SVG's comes from its root element when it
// says it plainly, so the picture is rasterised only at the sizes it is drawn.
ImageCache::File& ImageCache::file(FileId id) {
    File& f = files_[static_cast<std::size_t>(id)];
    if (f.read) return f;
    // Set before the attempt, so a file that fails is not read again on each draw; reread() clears
    // it.
    f.read = true;
    std::string path = (dir_ / f.path).string();
    SDL_Surface* s = nullptr;
    if (f.svg) {
        std::ifstream in(path, std::ios::binary);
        if (in) f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (std::optional<SvgSize> size = in ? declaredSvgSize(f.bytes) : std::nullopt) {
            f.w = size->w;
            f.h = size->h;
        } else if (in) {
            // An empty file yields no stream here, so `s` stays null and the file ends up not ok.
            if (SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()))) {
                s = IMG_LoadSizedSVG_RW(rw, 0, 0);
                // The SVG loader does not close the stream it is given.
                SDL_RWclose(rw);
            }
        }
    } else {
        s = IMG_Load(path.c_str());
    }
    if (s) {
        f.w = s->w;
        f.h = s->h;
        SDL_FreeSurface(s);
    }
    f.ok = f.w > 0 && f.h > 0;
    if (!f.ok) log::warning("cannot read the picture " + path + ": " + IMG_GetError());
    return f;
}

SDL_Surface* ImageCache::load(File& f, float scale) {
    if (!f.svg) return IMG_Load((dir_ / f.path).string().c_str());
    // Rounded up, so a 100 x 50 picture at 0.707 becomes 71 x 36 and no side falls to zero.
    int w = std::clamp(static_cast<int>(std::ceil(static_cast<float>(f.w) * scale)), 1, kMaxSide);
    int h = std::clamp(static_cast<int>(std::ceil(static_cast<float>(f.h) * scale)), 1, kMaxSide);
    return raster_.picture(f.bytes, w, h);
}

ImageCache::Picture* ImageCache::get(FileId id, float pixelW, float pixelH) {
    if (id < 0 || static_cast<std::size_t>(id) >= files_.size()) return nullptr;
    File& f = file(id);
    if (!f.ok) return nullptr;
    float scale = 1;
    if (f.svg) {
        // The larger ratio wins so that neither side is short of pixels: a 100 x 50 picture drawn
        // at 150 x 100 needs 1.5 and 2, so it asks for 2.
        float wanted = std::max(pixelW / static_cast<float>(f.w), pixelH / static_cast<float>(f.h));
        // Never rasterise past the largest texture side, whatever the camera asks for.
        float most = static_cast<float>(kMaxSide) / static_cast<float>(std::max(f.w, f.h));
        scale = std::min(bucketScale(wanted), bucketScale(most));
    }
    // Exact float comparison works because bucketScale() returns the same value for the same step,
    // and files other than SVGs always use 1.
    for (auto& p : f.pictures)
        if (p->scale == scale) {
            p->lastUsed = frame_;
            return p.get();
        }
    auto p = std::make_unique<Picture>();
    p->scale = scale;
    if (SDL_Surface* s = load(f, scale)) {
        p->texture = SDL_CreateTextureFromSurface(renderer_, s);
        p->opaque = fullyOpaque(s);
        p->w = s->w;
        p->h = s->h;
        SDL_FreeSurface(s);
    }
    if (!p->texture) {
        log::warning("cannot make a texture of " + f.path + ": " + SDL_GetError());
        f.ok = false; // stop trying every frame
        return nullptr;
    }
    SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
    // Left at 0, a new picture would look long unused and go at the next sweep.
    p->lastUsed = frame_;
    f.pictures.push_back(std::move(p));
    // Pictures sit behind unique_ptr, so this pointer survives later growth of the vector.
    return f.pictures.back().get();
}

// The colour picture's pixels are not kept, so the file is loaded again, at the same scale so that
// both textures have the same size.
SDL_Texture* ImageCache::silhouette(FileId id, Picture& picture) {
    if (picture.white) return picture.white;
    if (id < 0 || static_cast<std::size_t>(id) >= files_.size()) return nullptr;
    File& f = file(id);
    if (!f.ok) return nullptr;
    SDL_Surface* s = load(f, picture.scale);
    if (!s) return nullptr;
    if (SDL_Surface* white = whiteSilhouette(s)) {
        picture.white = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_FreeSurface(white);
        if (picture.white) SDL_SetTextureBlendMode(picture.white, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    return picture.white;
}

void ImageCache::reread(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        auto id = ids_.find(path);
        if (id == ids_.end()) continue; // never drawn: read when first drawn
        File& f = files_[static_cast<std::size_t>(id->second)];
        // Picture has no destructor that frees textures, so this must come before the File is
        // replaced.
        for (auto& p : f.pictures)
            destroy(*p);
        File fresh;
        fresh.path = f.path;
        fresh.svg = f.svg;
        f = std::move(fresh);
    }
}

void ImageCache::endFrame() {
    ++frame_;
    // Sweeping only each 60th frame means a picture goes 601 to 660 frames after its last use: one
    // last drawn in frame 30 survives the sweep at 600 and goes at 660.
    if (frame_ % 60 != 0) return;
    for (File& f : files_)
        std::erase_if(f.pictures, [&](std::unique_ptr<Picture>& p) {
            if (frame_ - p->lastUsed <= kKeepFrames) return false;
            destroy(*p);
            return true;
        });
}

bool fullyOpaque(SDL_Surface* s) {
    if (!s || !s->format || SDL_HasColorKey(s)) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format) && s->format->Amask == 0)
        return s->format->BytesPerPixel >= 2; // no alpha at all (palettes may hide a colour key)
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // Comparing under the mask works wherever the format puts its alpha bits, without unpacking
    // pixels.
    const Uint32 mask = s->format->Amask;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

SDL_Surface* whiteSilhouette(SDL_Surface* source) {
    // RGBA32 means the byte order R, G, B, A on any machine, so the loop can write bytes 0 to 2
    // and leave byte 3, the alpha, alone. The conversion makes a new surface and the source is not
    // changed.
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

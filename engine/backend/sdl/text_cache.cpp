/*
 * Renders texts to white textures and keeps them by text, point size, wrap width and alignment.
 * open measures the font first, because each later request converts its line height to points with
 * that ratio. get makes a picture when its key is new, and the Slot form skips even the key lookup
 * while nothing changed. endFrame counts frames and frees pictures that went unused, raising
 * drops_ so that slots stop trusting their stored pointers.
 */
#include "engine/backend/sdl/text_cache.h"

#include "engine/backend/sdl/text_layout.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
constexpr int kProbePoints = 64;
constexpr int kMaxPoints = 400;
constexpr std::uint64_t kKeepFrames = 300;

// Whole points: a text that pulses in size renders once per point size it passes through,
// and those pictures stay cached for the next pulse.
int bucketPoints(float points) {
    return std::clamp(static_cast<int>(std::lround(points)), 4, kMaxPoints);
}
} // namespace

// Must run before the renderer is destroyed and SDL_ttf is shut down, since both calls need their
// library objects alive.
TextCache::~TextCache() {
    for (auto& [key, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
}

bool TextCache::open(std::string& error) {
    TTF_Font* probe = fontFor(kProbePoints);
    if (!probe) {
        error = "cannot open the font " + font_.path + ": " + TTF_GetError();
        return false;
    }
    // A font 80 pixels high at 64 points gives 1.25, so a line height of 26 asks for 20.8 points,
    // rounded to 21.
    heightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / kProbePoints;
    // Keeps the division in size() from dividing by zero.
    if (!(heightPerPoint_ > 0)) heightPerPoint_ = 1;
    return true;
}

TTF_Font* TextCache::fontFor(int points) {
    if (auto it = fonts_.find(points); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(font_.path.c_str(), points, font_.index);
    // Only successful opens are stored, so a size that failed is tried again on the next request.
    if (f) fonts_[points] = f;
    return f;
}

// Fills in the fields that need no line breaking, enough for get to build its key cheaply.
TTF_Font* TextCache::size(Layout& out, float lineHeight, float wrapWidth) {
    out.points = bucketPoints(lineHeight / heightPerPoint_);
    TTF_Font* font = fontFor(out.points);
    if (!font) return nullptr;
    // The font's real height at the rounded size, which can differ from the height asked for. The
    // wrap width is a multiple of it: 10 at a height of 26 wraps at 260 pixels.
    out.lineHeight = TTF_FontHeight(font);
    out.wrap =
        wrapWidth > 0 ? static_cast<int>(std::lround(wrapWidth * static_cast<float>(out.lineHeight))) : 0;
    return font;
}

std::optional<TextCache::Layout> TextCache::layout(const std::string& text, float lineHeight,
                                                   float wrapWidth) {
    Layout out;
    TTF_Font* font = size(out, lineHeight, wrapWidth);
    if (!font) return std::nullopt;
    breakLines(out, text, font);
    return out;
}

void TextCache::breakLines(Layout& out, const std::string& text, TTF_Font* font) {
    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    out.lines = wrapText(text, out.wrap, measure);
    for (const std::string& line : out.lines) {
        // Empty lines get a width too, so widths[i] belongs to lines[i].
        out.widths.push_back(line.empty() ? 0 : measure(line));
        out.width = std::max(out.width, out.widths.back());
    }
}

const TextCache::Picture* TextCache::get(const std::string& text, float lineHeight, float wrapWidth,
                                         TextAlign align) {
    Layout laid;
    TTF_Font* font = size(laid, lineHeight, wrapWidth);
    if (!font) return nullptr;
    int height = laid.lineHeight;
    auto key = std::make_tuple(text, laid.points, laid.wrap, static_cast<int>(align));
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        breakLines(laid, text, font); // only for a picture not made yet
        Picture p;
        p.lineHeight = static_cast<float>(height);
        const std::vector<std::string>& lines = laid.lines;
        std::vector<SDL_Surface*> rendered;
        int width = 0;
        for (auto& line : lines) {
            SDL_Surface* s =
                line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
            // Null entries stay in the list because the index sets the row: with a height of 26,
            // the line after an empty second one is still drawn at y = 52.
            rendered.push_back(s);
            if (s) width = std::max(width, s->w);
        }
        if (width > 0) {
            int total = height * static_cast<int>(lines.size());
            SDL_Surface* block =
                SDL_CreateRGBSurfaceWithFormat(0, width, total, 32, SDL_PIXELFORMAT_ARGB8888);
            if (block) {
                SDL_FillRect(block, nullptr, 0);
                for (std::size_t i = 0; i < rendered.size(); ++i) {
                    if (!rendered[i]) continue;
                    int x = align == TextAlign::Left    ? 0
                            : align == TextAlign::Right ? width - rendered[i]->w
                                                        : (width - rendered[i]->w) / 2;
                    SDL_Rect at{x, static_cast<int>(i) * height, rendered[i]->w, rendered[i]->h};
                    // Copies the glyphs' alpha as it is. Blending onto the transparent block would
                    // darken their soft edges.
                    SDL_SetSurfaceBlendMode(rendered[i], SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(rendered[i], nullptr, block, &at);
                }
                p.texture = SDL_CreateTextureFromSurface(renderer_, block);
                if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                p.w = width;
                p.h = total;
                SDL_FreeSurface(block);
            }
            if (!p.texture) log::warning("cannot render the text \"" + text + "\": " + SDL_GetError());
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
        // Stored even without a texture, so a blank or failed text is not rendered and logged
        // again every frame. Callers must check `texture` as well as the pointer.
        it = pictures_.emplace(key, p).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

const TextCache::Picture* TextCache::get(Slot& slot, const std::string& text, float lineHeight,
                                         float wrapWidth, TextAlign align) {
    // The stored pointer is used only if no picture was dropped since it was saved. The text is
    // compared last, after the cheaper checks.
    if (slot.picture && slot.drops == drops_ && slot.lineHeight == lineHeight &&
        slot.wrapWidth == wrapWidth && slot.align == align && slot.text == text) {
        // Without this mark a text drawn only through its slot would look unused and be freed
        // while still on screen.
        const_cast<Picture*>(slot.picture)->lastUsed = frame_;
        return slot.picture;
    }
    slot.picture = get(text, lineHeight, wrapWidth, align);
    slot.text = text;
    slot.lineHeight = lineHeight;
    slot.wrapWidth = wrapWidth;
    slot.align = align;
    slot.drops = drops_;
    return slot.picture;
}

// Call once per frame, as ages are counted in these calls. The sweep runs on every 60th: a picture
// last used at frame 10 survives frame 300 (age 290) and goes at 360 (age 350).
void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = pictures_.erase(it);
            // One drop makes every slot miss once and look its picture up again, since a slot
            // cannot tell which picture was freed.
            ++drops_;
        } else {
            ++it;
        }
    }
}

} // namespace engine

/*
 * Shows one line of state, the latest note, as a bordered panel. show() replaces text, kind and
 * start time together, and draw() works out the fade from `now`, so callers must use the same
 * clock for both. An empty text hides the note, even an error.
 */
#include "engine/backend/sdl/note_overlay.h"

#include "engine/backend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// View pixels (the view is 1920 x 1080).
constexpr float kTop = 24, kWidth = 1400, kPad = 18, kLine = 30, kFade = 0.5f;
} // namespace

void NoteOverlay::show(const std::string& text, bool error, double now) {
    text_ = text;
    error_ = error;
    shownAt_ = now;
}

bool NoteOverlay::visible(double now) const {
    return !text_.empty() && (error_ || now - shownAt_ < kShownSeconds);
}

void NoteOverlay::draw(SDL_Renderer* r, TextCache& texts, const Viewport& view, double now) const {
    if (!visible(now) || view.w <= 0) return;
    float left = static_cast<float>(kShownSeconds - (now - shownAt_));
    // A plain note fades over its last half second: 4.8 s after show() 0.2 s are left, so alpha is
    // 0.4.
    float alpha = error_ ? 1.0f : std::clamp(left / kFade, 0.0f, 1.0f);
    const float k = view.scale;
    // Wrapped at the panel's width, in line heights.
    const TextCache::Picture* pic = texts.get(text_, kLine * k, (kWidth - 2 * kPad) / kLine, TextAlign::Left);
    if (!pic || !pic->texture) return;
    float w = static_cast<float>(pic->w) + 2 * kPad * k, h = static_cast<float>(pic->h) + 2 * kPad * k;
    float x = static_cast<float>(view.x) + (static_cast<float>(view.w) - w) / 2;
    float y = static_cast<float>(view.y) + kTop * k;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Color rim = error_ ? SDL_Color{230, 90, 70, 255} : SDL_Color{240, 230, 200, 255};
    auto a = [&](int v) { return static_cast<Uint8>(std::lround(static_cast<float>(v) * alpha)); };
    SDL_SetRenderDrawColor(r, rim.r, rim.g, rim.b, a(error_ ? 230 : 120));
    // The rim is a larger rectangle under the panel, two view pixels wider on each side.
    SDL_FRect outer{x - 2 * k, y - 2 * k, w + 4 * k, h + 4 * k};
    SDL_RenderFillRectF(r, &outer);
    SDL_SetRenderDrawColor(r, 22, 20, 18, a(225));
    SDL_FRect panel{x, y, w, h};
    SDL_RenderFillRectF(r, &panel);
    // Whole output pixels, with the picture at its own size, keep the glyphs sharp.
    SDL_FRect dst{std::round(x + kPad * k), std::round(y + kPad * k), static_cast<float>(pic->w),
                  static_cast<float>(pic->h)};
    // The texture is shared through the cache and keeps its last tint, so both values are set on
    // each draw.
    SDL_SetTextureColorMod(pic->texture, 250, 246, 235);
    SDL_SetTextureAlphaMod(pic->texture, a(255));
    SDL_RenderCopyF(r, pic->texture, nullptr, &dst);
}

} // namespace engine

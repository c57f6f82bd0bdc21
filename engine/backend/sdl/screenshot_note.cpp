/*
 * Keeps one line of text with the time it was set and draws it in a box whose opacity follows its
 * age. Once the time is up, draw itself clears the line, and later calls return at once until show
 * sets a new one.
 */
#include "engine/backend/sdl/screenshot_note.h"

#include "engine/backend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// View pixels (the view is 1920 x 1080).
constexpr float kMargin = 24, kPad = 14, kLine = 26;
} // namespace

void ScreenshotNote::show(std::string line) {
    line_ = std::move(line);
    since_ = std::chrono::steady_clock::now();
}

void ScreenshotNote::draw(SDL_Renderer* r, TextCache& texts, const Viewport& view) {
    if (line_.empty() || view.w <= 0) return;
    double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - since_).count();
    if (age >= kShowSeconds) {
        line_.clear();
        return;
    }
    // Stays at 1 until the last kFadeSeconds: at age 2.75 it is (3.0 - 2.75) / 0.5 = 0.5, halving
    // the alpha of box and text.
    float fade = static_cast<float>(std::clamp((kShowSeconds - age) / kFadeSeconds, 0.0, 1.0));
    const float k = view.scale;
    const TextCache::Picture* pic = texts.get(line_, kLine * k, 0, TextAlign::Left);
    if (!pic || !pic->texture) return;
    // The picture is already in output pixels, so only the padding is scaled.
    float w = static_cast<float>(pic->w) + 2 * kPad * k, h = static_cast<float>(pic->h) + 2 * kPad * k;
    float x = static_cast<float>(view.x) + static_cast<float>(view.w) - kMargin * k - w;
    float y = static_cast<float>(view.y) + static_cast<float>(view.h) - kMargin * k - h;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 22, 20, 18, static_cast<Uint8>(215 * fade));
    SDL_FRect box{x, y, w, h};
    SDL_RenderFillRectF(r, &box);
    SDL_FRect dst{std::round(x + kPad * k), std::round(y + kPad * k), static_cast<float>(pic->w),
                  static_cast<float>(pic->h)};
    SDL_SetTextureColorMod(pic->texture, 250, 246, 235);
    // Alpha is set on the cached texture, so fading needs no new picture per step.
    SDL_SetTextureAlphaMod(pic->texture, static_cast<Uint8>(255 * fade));
    SDL_RenderCopyF(r, pic->texture, nullptr, &dst);
}

} // namespace engine

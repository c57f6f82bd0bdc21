/*
 * Turns frame statistics into ready-made strings and bar shares, and draws them as a panel.
 * frameShown counts frames and calls refresh about twice a second, refreshNow does so at once, and
 * draw only reads what refresh stored. Counting goes on while the panel is hidden, so it has
 * recent figures when it is switched on. Layout is done in view pixels and converted to output
 * pixels just before drawing.
 */
#include "engine/backend/sdl/stats_overlay.h"

#include "engine/backend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr double kRefreshSeconds = 0.5;

// One colour per phase, light enough to read on the dark panel and apart from each other.
constexpr SDL_Color kPhaseColors[kFramePhaseCount] = {
    {110, 170, 255, 255}, // input
    {185, 145, 255, 255}, // starts
    {255, 170, 80, 255},  // physics
    {255, 105, 105, 255}, // updates
    {120, 220, 140, 255}, // sequences
    {90, 210, 220, 255},  // tweens
    {190, 190, 190, 255}, // end of frame
    {255, 225, 100, 255}, // drawing
    {240, 140, 200, 255}, // present
};

// View pixels of the panel's parts (the view is 1920 x 1080).
constexpr float kMargin = 20, kPad = 16, kWidth = 470, kHeadline = 28, kDetail = 20, kBar = 14, kLegend = 19,
                kGap = 8;

// Maps a rectangle from view to output pixels. With the view at (100, 0) and scale 0.5, x = 20
// lands at 110 and a width of 470 becomes 235. Callers that need only a position pass a zero size.
SDL_FRect scaled(const Viewport& v, float x, float y, float w, float h) {
    float k = v.scale;
    return {static_cast<float>(v.x) + x * k, static_cast<float>(v.y) + y * k, w * k, h * k};
}

void fill(SDL_Renderer* r, const SDL_FRect& rect, SDL_Color c) {
    // Alpha takes effect only because draw sets the blend mode before its first fill.
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
}

// Draws a line of text with its top left at (x, y) output pixels; returns its width there.
float text(SDL_Renderer* r, TextCache& texts, const std::string& s, float x, float y, float linePx,
           SDL_Color c) {
    const TextCache::Picture* pic = texts.get(s, linePx, 0, TextAlign::Left);
    if (!pic || !pic->texture) return 0;
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(pic->w), static_cast<float>(pic->h)};
    // The cache renders its text in white, so multiplying by `c` gives exactly that colour. The
    // texture may be shared, so the colour is set before each copy.
    SDL_SetTextureColorMod(pic->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(pic->texture, c.a);
    SDL_RenderCopyF(r, pic->texture, nullptr, &dst);
    return dst.w;
}

// Milliseconds with three figures after the point for tiny (headless) frames, two otherwise.
std::string ms(double v) {
    char out[32];
    std::snprintf(out, sizeof out, v < 0.1 ? "%.3f ms" : "%.2f ms", v);
    return out;
}

} // namespace

void StatsOverlay::frameShown(const FrameStats& stats) {
    auto now = std::chrono::steady_clock::now();
    // The first frame only starts the clock. It is not counted, so 30 later frames over 0.5
    // seconds give 60 per second.
    if (!started_) {
        started_ = true;
        since_ = now;
        refresh(stats, 0);
        return;
    }
    ++framesSince_;
    double seconds = std::chrono::duration<double>(now - since_).count();
    if (seconds < kRefreshSeconds) return;
    // Must run before the two resets below, because refresh divides framesSince_ by the elapsed
    // seconds.
    refresh(stats, seconds);
    since_ = now;
    framesSince_ = 0;
}

void StatsOverlay::refreshNow(const FrameStats& stats) {
    auto now = std::chrono::steady_clock::now();
    // Without a started clock there is no interval to divide by; 0 makes refresh leave out the
    // frame rate.
    refresh(stats, started_ ? std::chrono::duration<double>(now - since_).count() : 0);
    started_ = true;
    since_ = now;
    framesSince_ = 0;
}

void StatsOverlay::refresh(const FrameStats& stats, double seconds) {
    FrameStats::Summary s = stats.recent();
    char line[128];
    headline_ = "frame " + ms(s.median) + " median, " + ms(s.p99) + " p99";
    if (seconds > 0)
        std::snprintf(line, sizeof line, "%.0f frames per second, %.0f%% late, of the last %llu frames",
                      framesSince_ / seconds, s.late * 100, static_cast<unsigned long long>(s.frames));
    else
        std::snprintf(line, sizeof line, "%.0f%% late, of the last %llu frames", s.late * 100,
                      static_cast<unsigned long long>(s.frames));
    detail_ = line;
    share_ = s.share;
    for (int p = 0; p < kFramePhaseCount; ++p) {
        // Shares are fractions, so 0.25 prints as 25%. The legend entry then joins this text with
        // the phase's mean time.
        std::snprintf(line, sizeof line, "%s %.0f%%  ", framePhaseName(static_cast<FramePhase>(p)),
                      s.share[p] * 100);
        legend_[p] = line + ms(s.phaseMean[p]);
    }
}

void StatsOverlay::draw(SDL_Renderer* r, TextCache& texts, const Viewport& view) {
    if (!visible || view.w <= 0) return;
    const float k = view.scale;
    // Rounded up, so an odd count puts the extra entry in the left column: nine phases give five
    // rows.
    constexpr int kRows = (kFramePhaseCount + 1) / 2;
    // Each legend row includes a gap of 6, and the closing - 6 removes the one under the last row.
    // Five rows give a height of 233. A new part of the panel must be added here as well as to the
    // steps of y below.
    float height = kPad + kHeadline + 4 + kDetail + kGap + kBar + kGap + kRows * (kLegend + 6) + kPad - 6;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // A dark, mostly opaque panel with a light rim: readable over the bright field.
    fill(r, scaled(view, kMargin - 1, kMargin - 1, kWidth + 2, height + 2), {240, 230, 200, 90});
    fill(r, scaled(view, kMargin, kMargin, kWidth, height), {22, 20, 18, 215});

    float x = kMargin + kPad, y = kMargin + kPad;
    SDL_FRect at = scaled(view, x, y, 0, 0);
    text(r, texts, headline_, at.x, at.y, kHeadline * k, {250, 246, 235, 255});
    y += kHeadline + 4;
    at = scaled(view, x, y, 0, 0);
    text(r, texts, detail_, at.x, at.y, kDetail * k, {200, 195, 185, 255});
    y += kDetail + kGap;

    // The frame as one bar, each phase its share of it.
    float barW = kWidth - 2 * kPad;
    fill(r, scaled(view, x, y, barW, kBar), {60, 56, 52, 255});
    float left = 0;
    for (int p = 0; p < kFramePhaseCount; ++p) {
        // A share of 0.25 fills 109.5 of the bar's 438 view pixels.
        float w = static_cast<float>(std::clamp(share_[p], 0.0, 1.0)) * barW;
        // The width is cut to what remains of the bar, so shares that add up to slightly over 1 do
        // not stick out.
        if (w > 0) fill(r, scaled(view, x + left, y, std::min(w, barW - left), kBar), kPhaseColors[p]);
        left += w;
    }
    y += kBar + kGap;

    float column = barW / 2;
    for (int p = 0; p < kFramePhaseCount; ++p) {
        // Fills the left column first: with five rows, phase 6 goes to column 6 / 5 = 1 and row 6
        // % 5 = 1. The division must stay an integer one.
        float cx = x + (p / kRows) * column, cy = y + (p % kRows) * (kLegend + 6);
        float swatch = kLegend * 0.6f;
        fill(r, scaled(view, cx, cy + (kLegend - swatch) * 0.5f + 1, swatch, swatch), kPhaseColors[p]);
        at = scaled(view, cx + swatch + 7, cy - 1, 0, 0);
        text(r, texts, legend_[p], at.x, at.y, kLegend * k, {235, 230, 220, 255});
    }
}

} // namespace engine

/*
 * Simulates colour-vision deficiencies on pictures and measures how far apart two areas look.
 * Pixels travel between the functions as sRGB-encoded floats; linear light exists only inside
 * simulate and lab, which decode for themselves. compare and contrast clip their areas, turn them
 * into lists of L* and work on those lists. No state is kept between calls.
 */
#include "colour_vision.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cvd {

const char* name(Vision v) {
    switch (v) {
    case Vision::Normal:
        return "normal";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    return "?";
}

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado, Oliveira and Fernandes 2009, severity 1.0, on linear RGB.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
// Each row mixes the three linear inputs into one output channel. The rows of all three matrices
// sum to about 1 (here 0.367322 + 0.860646 - 0.227968 = 1), so greys stay grey.
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// The clamp comes first because the matrices have negative and above-one entries. Pure green under
// protanopia mixes to a red of 1.052583, which has no sRGB encoding within 0 to 1.
float toSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
// Cube root with a straight piece near zero, where the root would be too steep. Both branches give
// 6/29 at t = (6/29)^3, so there is no jump.
float labF(float t) {
    constexpr float d = 6.0f / 29.0f;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0f / 29.0f;
}

// CIE Lab under D65.
std::array<float, 3> lab(Rgb c) {
    // The divisors below are the white point, so white gives f values of about 1, hence L* 100
    // with a and b near 0.
    float r = toLinear(c[0]), g = toLinear(c[1]), b = toLinear(c[2]);
    float x = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
    float fx = labF(x / 0.95047f), fy = labF(y), fz = labF(z / 1.08883f);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Clamps the edges and derives the size from them: x = -5 with width 10 becomes x = 0 with width
// 5. An area wholly outside ends up with no pixels.
Area clip(const Picture& p, Area a) {
    int x0 = std::clamp(a.x, 0, p.width), y0 = std::clamp(a.y, 0, p.height);
    int x1 = std::clamp(a.x + a.width, 0, p.width), y1 = std::clamp(a.y + a.height, 0, p.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The area must be clipped already, since Picture::at checks no bounds. Values come row by row, an
// order compare relies on for its index.
std::vector<float> lightnesses(const Picture& p, Area a) {
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(a.width) * a.height);
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            out.push_back(lightness(p.at(x, y)));
    return out;
}

// Works on a copy because nth_element reorders it, while the caller still needs its values in
// pixel order. An even count gives the upper middle value: 30 for 10, 20, 30, 40.
float median(std::vector<float> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

} // namespace

Rgb simulate(Rgb colour, Vision v) {
    if (v == Vision::Normal) return colour;
    const Matrix& m = v == Vision::Protanopia     ? kProtanopia
                      : v == Vision::Deuteranopia ? kDeuteranopia
                                                  : kTritanopia;
    // All three channels are decoded before any output is written, as every output channel needs
    // all of them.
    std::array<float, 3> lin = {toLinear(colour[0]), toLinear(colour[1]), toLinear(colour[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = toSrgb(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

// Averages by covered area. Going from 3 pixels to 2 makes sx 1.5, so the first output pixel takes
// source pixel 0 with weight 1 and pixel 1 with weight 0.5, divided by 1.5.
Picture scaled(const Picture& picture, int width, int height) {
    Picture out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    const double sx = static_cast<double>(picture.width) / width,
                 sy = static_cast<double>(picture.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The source rectangle [x0, x1) x [y0, y1), each source pixel weighted by its overlap.
            double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            std::array<double, 3> sum{};
            double weight = 0;
            // The cap on the upper bound matters because rounding in (y + 1) * sy can lift the
            // ceiling one past the last source row; the columns are capped alike.
            for (int j = static_cast<int>(y0); j < std::min(picture.height, static_cast<int>(std::ceil(y1)));
                 ++j)
                for (int i = static_cast<int>(x0);
                     i < std::min(picture.width, static_cast<int>(std::ceil(x1))); ++i) {
                    double w = (std::min<double>(i + 1, x1) - std::max<double>(i, x0)) *
                               (std::min<double>(j + 1, y1) - std::max<double>(j, y0));
                    Rgb c = picture.at(i, j);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += w * c[k];
                    weight += w;
                }
            // Dividing by the weight actually gathered, not by sx * sy, keeps the brightness right
            // when the bounds were capped.
            for (int k = 0; k < 3; ++k)
                out.pixels[static_cast<std::size_t>(y) * width + x][k] =
                    weight > 0 ? static_cast<float>(sum[k] / weight) : 0;
        }
    return out;
}

Picture simulate(const Picture& picture, Vision v) {
    Picture out = picture;
    for (auto& px : out.pixels)
        px = simulate(px, v);
    return out;
}

float lightness(Rgb colour) {
    return lab(colour)[0];
}

// Both areas are clipped, then cut to their common size from their top left corners, so one index
// addresses the matching pixel in each list.
Comparison compare(const Picture& pa, Area a, const Picture& pb, Area b) {
    a = clip(pa, a);
    b = clip(pb, b);
    int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    a.width = b.width = w;
    a.height = b.height = h;
    std::vector<float> la = lightnesses(pa, a), lb = lightnesses(pb, b);
    // Each area is measured against its own median, so a uniform shift in lightness between the
    // two creates no ink.
    float ma = median(la), mb = median(lb);
    long one = 0;
    std::array<double, 3> sumA{}, sumB{};
    long inkA = 0, inkB = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * w + x;
            // The absolute value makes marks lighter than the background count as ink just like
            // darker ones.
            bool ia = std::abs(la[i] - ma) >= kInkStep, ib = std::abs(lb[i] - mb) >= kInkStep;
            one += ia != ib;
            if (ia) {
                auto c = lab(pa.at(a.x + x, a.y + y));
                for (int k = 0; k < 3; ++k)
                    sumA[k] += c[k];
                ++inkA;
            }
            if (ib) {
                auto c = lab(pb.at(b.x + x, b.y + y));
                for (int k = 0; k < 3; ++k)
                    sumB[k] += c[k];
                ++inkB;
            }
        }
    Comparison r;
    long area = static_cast<long>(w) * h;
    // In an area of 50 by 20 pixels, 20 differing pixels give 0.02, just enough for apart(). An
    // empty area gives 0 and so is never apart.
    r.shapeDifference = area ? static_cast<float>(one) / static_cast<float>(area) : 0;
    // A mean colour needs ink on both sides. If either has none, colourDifference stays 0, which
    // then means not measured.
    if (inkA && inkB) {
        double d = 0;
        for (int k = 0; k < 3; ++k) {
            double diff = sumA[k] / inkA - sumB[k] / inkB;
            d += diff * diff;
        }
        r.colourDifference = static_cast<float>(std::sqrt(d));
    }
    return r;
}

float contrast(const Picture& picture, Area a, Area b) {
    // Unlike in compare, the two areas may differ in size, because only their means meet. An area
    // with no pixels left counts as 0.
    auto mean = [&](Area area) {
        std::vector<float> l = lightnesses(picture, clip(picture, area));
        double s = 0;
        for (float v : l)
            s += v;
        return l.empty() ? 0.0 : s / static_cast<double>(l.size());
    };
    return static_cast<float>(std::abs(mean(a) - mean(b)));
}

Picture readPicture(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) throw std::runtime_error(file + ": cannot read the picture (" + IMG_GetError() + ")");
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the indexing by 4 *
    // x below depends on. Alpha is dropped.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error(file + ": cannot convert the picture (" + SDL_GetError() + ")");
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < p.height; ++y) {
        // Rows are found through pitch, which may be larger than 4 * width because of padding.
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<std::size_t>(y) * p.width + x] = {
                row[4 * x] / 255.0f, row[4 * x + 1] / 255.0f, row[4 * x + 2] / 255.0f};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return p;
}

void writePicture(const Picture& picture, const std::string& file) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) throw std::runtime_error(file + ": cannot make the picture (" + SDL_GetError() + ")");
    SDL_LockSurface(s);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < picture.width; ++x) {
            Rgb c = picture.at(x, y);
            // Without the clamp a value above 1 would wrap round in the byte. Rounding brings a
            // channel read as v / 255 back to the same v.
            for (int k = 0; k < 3; ++k)
                row[3 * x + k] = static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
        }
    }
    SDL_UnlockSurface(s);
    int rc = IMG_SavePNG(s, file.c_str());
    // The surface is freed before the result is tested, so the throw below does not leak it.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(file + ": cannot write the picture (" + IMG_GetError() + ")");
}

} // namespace cvd

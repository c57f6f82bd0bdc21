// Colour-vision deficiency on pictures: how a screenshot looks to a player with protanopia,
// deuteranopia or tritanopia, and whether two states of a cue can still be told apart.
//
// Simulation: the full-severity matrices of Machado, Oliveira and Fernandes (2009), applied
// to linear RGB (sRGB decoded, mixed, encoded again).
//
// Telling two states apart: a cue's states are drawn at the same size (a card's price as
// plain, on sale or short of coins; a health, water or growth bar). In each state's picture
// the "ink" is every pixel whose CIE lightness L* stands at least kInkStep from the picture's
// middle lightness (its median: the card's paper, the bar's surroundings). Lightness alone is
// what survives every deficiency and a grey screen, so ink is what a player can always see.
// The shape difference is the share of the area that is ink in one state and not in the
// other: |ink A xor ink B| / area. A colour-only cue (red digits for black) leaves the ink as
// it was, difference 0; a mark, an icon or a different outline changes it. Two states are
// told apart when the shape difference is at least kLeastShapeDifference (2 %: a solid mark
// about a seventh of the area's width and height) in the simulated pictures of every
// deficiency; a mark whose colour sinks into its surroundings under one of them stops being
// ink there and fails. The mean colour difference (CIE76 ΔE of the mean
// Lab colour) is reported beside it, for the colour the cue also carries.
//
// Bars also need their fill seen against the empty part: contrast() is the difference of the
// mean L* of two parts of one picture, which must be at least kLeastLightnessStep.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cvd {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                   Vision::Tritanopia};
const char* name(Vision v);

inline constexpr float kInkStep = 15;                 // L* units
inline constexpr float kLeastShapeDifference = 0.02f; // share of the area
inline constexpr float kLeastLightnessStep = 15;      // L* units

using Rgb = std::array<float, 3>; // sRGB, 0 to 1

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // row by row from the top

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A rectangle of pixels, clipped to the picture where it is used.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture at another size, each pixel the mean of the pixels it covers: how the same
// view looks in a smaller window.
Picture scaled(const Picture& picture, int width, int height);

Rgb simulate(Rgb colour, Vision v);
Picture simulate(const Picture& picture, Vision v);
float lightness(Rgb colour); // CIE L*, 0 to 100

struct Comparison {
    float shapeDifference = 0;  // 0 to 1
    float colourDifference = 0; // ΔE of the mean ink colours
    bool apart() const { return shapeDifference >= kLeastShapeDifference; }
};
// Compares area `a` of picture `pa` with the same-sized area `b` of `pb`.
Comparison compare(const Picture& pa, Area a, const Picture& pb, Area b);
// |mean L* of `a` - mean L* of `b`|, both areas of one picture.
float contrast(const Picture& picture, Area a, Area b);

// Reads a PNG (or any picture SDL_image reads); throws std::runtime_error naming the file.
Picture readPicture(const std::string& file);
// Writes a PNG; throws std::runtime_error naming the file.
void writePicture(const Picture& picture, const std::string& file);

} // namespace cvd

// Texts as textures through SDL2_ttf. A text is laid out (wrapped to its box) and rendered in
// white once per string, font size and wrap width; colour and alpha are applied when drawing,
// so a colour tween costs nothing. Font sizes are whole points; texts not drawn for a while
// are dropped.
#pragma once

#include "engine/backend/sdl/font_locator.h"
#include "engine/ui/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class TextCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr; // null for an empty text
        int w = 0, h = 0;
        float lineHeight = 1; // pixels per line in the texture
        std::uint64_t lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, FontFile font) : renderer_(renderer), font_(std::move(font)) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the font once to check it works; false with the reason.
    bool open(std::string& error);

    // How a text is laid out for a line height of about `lineHeight` output pixels, wrapped at
    // `wrapWidth` line heights (0: no wrapping): the font size it is rendered at and its lines.
    // The picture get() makes is exactly this block of lines.
    struct Layout {
        int points = 0;     // the font size rendered, whole points
        int lineHeight = 0; // pixels per line at that size
        int wrap = 0;       // the width lines were broken at, pixels (0: none)
        std::vector<std::string> lines;
        std::vector<int> widths; // each line's width in pixels
        int width = 0;           // the widest line's
    };
    // Nothing when the font fails. Needs no renderer.
    std::optional<Layout> layout(const std::string& text, float lineHeight, float wrapWidth);

    // The text for a line height of about `lineHeight` output pixels, wrapped at `wrapWidth`
    // line heights (0: no wrapping). Null when the font fails.
    const Picture* get(const std::string& text, float lineHeight, float wrapWidth, TextAlign align);

    // What one drawn text asked for last and got, so a text drawn the same way frame after
    // frame is found without building a key or searching the cache.
    struct Slot {
        std::string text;
        float lineHeight = -1, wrapWidth = -1;
        TextAlign align = TextAlign::Center;
        const Picture* picture = nullptr;
        std::uint64_t drops = 0; // drops_ when the picture was got
    };
    const Picture* get(Slot& slot, const std::string& text, float lineHeight, float wrapWidth,
                       TextAlign align);

    void endFrame();
    std::size_t size() const { return pictures_.size(); }

private:
    TTF_Font* fontFor(int pointSize);
    // The font size, line height and wrap width of a layout (its lines left empty).
    TTF_Font* size(Layout& out, float lineHeight, float wrapWidth);
    void breakLines(Layout& out, const std::string& text, TTF_Font* font);

    SDL_Renderer* renderer_;
    FontFile font_;
    float heightPerPoint_ = 1; // font height in pixels per point, measured at open
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, int>, Picture> pictures_;
    std::uint64_t frame_ = 1;
    std::uint64_t drops_ = 0; // times endFrame dropped pictures (a slot's may be gone)
};

} // namespace engine

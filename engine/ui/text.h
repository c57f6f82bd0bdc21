// A text on the world-space canvas: string, size (world units of line height), colour and
// alignment inside its box.
#pragma once

#include "engine/content/fields.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
template <> struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> values[] = {
        {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
};

class Text : public Component {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    float size = 0.4f;
    Color color{};
    TextAlign alignment = TextAlign::Center;
    Vec2 box{4, 1};
    int sortingOrder = 0;
    bool raycastTarget = false;

    void fields(Fields& f) override {
        f("text", text)("size", size)("color", color)("alignment", alignment)("box", box)(
            "sortingOrder", sortingOrder)("raycastTarget", raycastTarget);
    }
};

} // namespace engine

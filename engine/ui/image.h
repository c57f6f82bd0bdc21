// An image on the canvas, optionally filled part way (bars): fill amount 0..1, horizontal
// from the left or vertical from the bottom (origin flips that).
#pragma once

#include "engine/content/fields.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical };
template <> struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"none", FillMethod::None},
                                                                    {"horizontal", FillMethod::Horizontal},
                                                                    {"vertical", FillMethod::Vertical}};
};

class Image : public Component {
    ENGINE_COMPONENT(Image)
public:
    Asset sprite;
    Color color{};
    Vec2 size{1, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false; // right or top instead of left or bottom
    int sortingOrder = 0;
    bool raycastTarget = true;

    void fields(Fields& f) override {
        f("sprite", sprite)("color", color)("size", size)("fillMethod", fillMethod)("fillAmount", fillAmount)(
            "fillFromEnd", fillFromEnd)("sortingOrder", sortingOrder)("raycastTarget", raycastTarget);
    }
};

} // namespace engine

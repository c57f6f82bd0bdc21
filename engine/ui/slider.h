// A slider: a value in a range, drawn as a track with a fill and a handle; draggable by the
// pointer when interactable.
#pragma once

#include "engine/content/fields.h"

#include <algorithm>

namespace engine {

class Slider : public Component {
    ENGINE_COMPONENT(Slider)
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool interactable = false;
    Vec2 size{3, 0.3f};
    Color trackColor{0.2f, 0.2f, 0.2f, 0.8f};
    Color fillColor{0.9f, 0.8f, 0.3f, 1};
    int sortingOrder = 0;

    float normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
    void setValue(float v) { value = std::clamp(v, minValue, maxValue); }

    void fields(Fields& f) override {
        f("value", value)("minValue", minValue)("maxValue", maxValue)("interactable", interactable)(
            "size", size)("trackColor", trackColor)("fillColor", fillColor)("sortingOrder", sortingOrder);
    }
};

} // namespace engine

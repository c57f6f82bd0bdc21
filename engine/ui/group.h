// A UI group: its alpha multiplies everything drawn below it, and while it blocks pointer
// input it catches clicks for itself and its children.
#pragma once

#include "engine/content/fields.h"

namespace engine {

class Group : public Component {
    ENGINE_COMPONENT(Group)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    Vec2 size{0, 0}; // the area that catches clicks when blocking; 0 = the children's areas

    void fields(Fields& f) override {
        f("alpha", alpha)("blocksRaycasts", blocksRaycasts)("interactable", interactable)("size", size);
    }
};

} // namespace engine

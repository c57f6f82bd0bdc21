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
    // On a child of the canvas root: the layer it is drawn in. Higher layers draw over lower
    // ones (and take the pointer first) whatever their sibling order, so what is spawned
    // under the canvas during play (bars, hover panels) can be kept under the menus and
    // panels that must cover it. Equal orders keep sibling order. Read when the canvas is
    // walked (its tree changes shape).
    int sortingOrder = 0;

    void fields(Fields& f) override {
        f("alpha", alpha)("blocksRaycasts", blocksRaycasts)("interactable", interactable)("size", size)(
            "sortingOrder", sortingOrder);
    }
};

} // namespace engine

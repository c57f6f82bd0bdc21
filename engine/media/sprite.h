// A picture in the world: image file, colour, visibility, sorting order and material floats
// ("_FlashAmount": 0 normal, 1 fully white). Drawn by the window backend, state only here.
#pragma once

#include "engine/content/fields.h"

#include <map>
#include <string>

namespace engine {

class Sprite : public Component {
    ENGINE_COMPONENT(Sprite)
public:
    Asset image;
    Color color{};
    bool visible = true;
    int sortingOrder = 0;
    Vec2 size{1, 1}; // world units at scale 1
    std::map<std::string, float> material;

    float getFloat(const std::string& name) const {
        auto it = material.find(name);
        return it == material.end() ? 0.0f : it->second;
    }
    void setFloat(const std::string& name, float value) { material[name] = value; }

    void fields(Fields& f) override {
        f("image", image)("color", color)("visible", visible)("sortingOrder", sortingOrder)("size", size)(
            "material", material);
    }
};

} // namespace engine

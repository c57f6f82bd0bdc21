// A wild tile of the field. Clearing it (the hand's clearing step) replaces it by a plot.
#pragma once

#include "engine/content/fields.h"

namespace game {

class Ground : public engine::Component {
    ENGINE_COMPONENT(Ground)
public:
    engine::TemplateRef newGround;

    // Puts a plot where this tile was and removes the tile.
    void CreatNewGround();
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override { f("newGround", newGround); }
};

} // namespace game

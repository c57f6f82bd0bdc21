// Shows the purse: writes the hand's coins into the Text on its object every frame.
#pragma once

#include "engine/content/fields.h"

namespace game {

class PurseLabel : public engine::Component {
    ENGINE_COMPONENT(PurseLabel)
public:
    void Update() override;
};

} // namespace game

// The crop registry: the shop's catalogue of cards and every live crop object in creation
// order. Crops add themselves; dying, merged and sold crops remove themselves; anything else
// that goes away is dropped by the clean-up on the next frame.
#pragma once

#include "engine/content/fields.h"

namespace game {

class PlantCtrl : public engine::Component {
    ENGINE_COMPONENT(PlantCtrl)
public:
    static PlantCtrl* Instance();

    std::vector<engine::TemplateRef> card;
    std::vector<engine::Ref<>> crops;

    void Update() override;
    void validate(engine::Validator& v) const override;
    // Drops the entry of one crop at once (a crop that dies, merges or is sold).
    void removeCrop(const engine::GameObject& crop);
    // The match's lose condition: the field holds no crop of its own (none, or one lone crop
    // that the hand carries; a removed entry counts as none).
    static bool fieldLost();

    void fields(engine::Fields& f) override { f("card", card)("plantPool", crops); }

private:
};

} // namespace game

// A text that shows one figure of the match's statistics (`stat` names it, "enemiesDefeated"
// for example), kept up to date every frame. The outcome panels carry one per figure, beside
// a label in both languages.
#pragma once

#include "engine/content/fields.h"

namespace game {

class StatNumber : public engine::Component {
    ENGINE_COMPONENT(StatNumber)
public:
    std::string stat;

    void Update() override;
    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override { f("stat", stat); }
};

} // namespace game

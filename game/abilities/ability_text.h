// The words of an info or hover panel, written from the crop it describes: its kind's
// ability in this game's own numbers (kind_numbers.h), its health and what merging gives, and
// for a shop card the seed's growth time and thirst. Panels share one skeleton; this fills the
// texts of its children named effect, effectEnglish, levelText, stats, next, nextEnglish,
// kind and kindEnglish (each where present).
#pragma once

#include "engine/content/fields.h"

namespace game {

class AbilityText : public engine::Component {
    ENGINE_COMPONENT(AbilityText)
public:
    engine::TemplateRef crop; // an info panel's crop
    engine::TemplateRef seed; // a hover panel's seed (its crop is the seed's level-1 crop)

    struct Lines {
        std::string chinese, english;
    };
    // What a crop of this kind and level does, in both languages.
    static Lines ability(const engine::GameObject& crop);
    static Lines growing(const engine::GameObject& seed);

    void Awake() override;
    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override { f("crop", crop)("seed", seed); }
};

} // namespace game

// The turret figures of a crop in its info and hover panels, written from the crop template's
// own Shoot when the panel is made, so a panel can never disagree with the game: damage per
// bullet (and bullets per burst), bursts a second, range and pierce. Child 0 takes the Chinese
// line, child 1 the English one.
#pragma once

#include "engine/content/fields.h"

#include <string>

namespace game {

class Shoot;

class TurretFigures : public engine::Component {
    ENGINE_COMPONENT(TurretFigures)
public:
    engine::TemplateRef crop;
    // The two lines of figures (children 0 and 1 where content names none): the first shows
    // one language at a time when it carries a Language, else Chinese beside English.
    engine::Ref<> firstLine;
    engine::Ref<> secondLine;

    void Awake() override;
    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override {
        f("crop", crop)("firstLine", firstLine)("secondLine", secondLine);
    }

    // The two lines for a turret.
    static std::string chinese(const Shoot& s);
    static std::string english(const Shoot& s);
};

} // namespace game

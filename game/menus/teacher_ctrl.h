// The tutorial's page turner. Its "pages" names the object that holds the pages (where
// content names none: child 0 of the control's parent), stacked in one place; each page is a group whose
// alpha is its visibility (1 shown, 0 hidden). A turn cross-fades the shown page with its neighbour; a turn
// asked for while a fade runs finds no page fully shown and does nothing.
#pragma once

#include "engine/content/fields.h"

namespace game {

class TeacherCtrl : public engine::Component {
    ENGINE_COMPONENT(TeacherCtrl)
public:
    static constexpr float kFade = 0.5f;
    engine::Ref<> pageStack; // holds the pages

    void NextPage() { turn(+1); }
    void PreviousPage() { turn(-1); }

    // The pages, in sibling order (empty without a page container).
    std::vector<engine::GameObject*> pages() const;
    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override { f("pages", pageStack); }

private:
    engine::GameObject* container() const;
    void turn(int step);
};

// Keeps its object at a fixed place among its siblings: last (lastNum 1) or second to last
// (lastNum 2), so UI spawned into the same parent later still draws below it.
class childrenPos : public engine::Component {
    ENGINE_COMPONENT(childrenPos)
public:
    int lastNum = 0;
    void Update() override;
    void fields(engine::Fields& f) override { f("lastNum", lastNum); }
};

} // namespace game

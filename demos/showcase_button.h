// The showcase scene's button: each press counts, writes the count into a status text and
// fires the "Pop" trigger of an animator, so a scripted click shows on screen and in a dump.
#pragma once

#include "engine/content/fields.h"
#include "engine/media/animator.h"
#include "engine/ui/text.h"

namespace demos {

class ShowcaseButton : public engine::Component {
    ENGINE_COMPONENT(ShowcaseButton)
public:
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Animator> animator;
    int presses = 0;

    void Press();

    void fields(engine::Fields& f) override { f("status", status)("animator", animator)("presses", presses); }
};

} // namespace demos

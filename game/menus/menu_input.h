// Keys and habits around the menus: Esc closes the open panel, or else opens and closes the
// pause menu through its button (the same sequences as a click); losing the window's focus
// in a running match opens the pause menu; the system pointer shows while a menu covers the
// field, since the hand is drawn under it.
#pragma once

#include "engine/content/fields.h"

#include "game/menus/button.h"

namespace game {

class MenuInput : public engine::Component {
    ENGINE_COMPONENT(MenuInput)
public:
    engine::Ref<Button> pauseButton;
    std::vector<engine::Ref<>> panels;   // closed by Esc, the last open one first
    std::vector<engine::Ref<>> overlays; // groups that, while blocking, show the system pointer

    void Update() override;

    void fields(engine::Fields& f) override {
        f("pauseButton", pauseButton)("panels", panels)("overlays", overlays);
    }

private:
    bool closeTopPanel();
};

} // namespace game

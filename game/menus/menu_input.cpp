#include "game/menus/menu_input.h"

#include "engine/core/runtime.h"

#include "game/flow/outcome.h"
#include "game/match/match.h"
#include "game/menus/menu_panel.h"

namespace game {

bool MenuInput::closeTopPanel() {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (auto* p = it->get(); p && PanelButton::isOpen(p)) {
            clickSound(scene());
            PanelButton::show(*p, false);
            return true;
        }
    return false;
}

void MenuInput::Update() {
    const auto& in = input();
    Button* pause = pauseButton.get();
    auto* outcome = findService<Outcome>();
    const bool over = outcome && outcome->isOver;
    // Once the match is over its outcome panel is the menu: Esc only closes what is open.
    if (in.escapePressed && !closeTopPanel() && pause && (!over || pause->menuOpen())) pause->OpenMenu();
    if (in.focusLost && pause && outcome && !over) pause->PauseAtOnce();
    if (!overlays.empty()) {
        bool covered = pause && pause->menuOpen();
        for (auto& o : overlays)
            covered = covered || PanelButton::isOpen(o.get());
        scene().hideCursor = !covered;
    }
}

} // namespace game

#include "game/menus/menu_input.h"

#include "engine/core/runtime.h"

#include "game/flow/outcome.h"
#include "game/frontend/controls.h"
#include "game/match/match.h"
#include "game/menus/controls_panel.h"
#include "game/menus/menu_panel.h"

namespace game {

bool MenuInput::closeTopPanel() {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (auto* p = it->get(); p && PanelButton::isOpen(p)) {
            // The controls panel stays open while a clash waits to be settled.
            if (auto* controls = p->getComponent<ControlsPanel>()) {
                controls->Close();
                return true;
            }
            clickSound(scene());
            PanelButton::show(*p, false);
            return true;
        }
    return false;
}

void MenuInput::Update() {
    const auto& in = input();
    Button* pause = pauseButton.get();
    // A key pressed for a new binding is that binding's, not the menus'.
    if (ControlsPanel::listeningIn(scene())) return;
    auto* outcome = findService<Outcome>();
    const bool over = outcome && outcome->isOver;
    // Esc always; the pause action (Esc, Start or the player's own) as well, once a frame.
    // The menus' back (Backspace, B) closes a panel or the pause menu, but opens nothing.
    // Once the match is over its outcome panel is the menu: they only close what is open.
    bool menuOpen = pause && pause->menuOpen();
    for (auto& p : panels)
        menuOpen = menuOpen || PanelButton::isOpen(p.get());
    bool back = menuOpen && controls::pressed(controls::kMenuBack);
    if ((in.escapePressed || controls::pressed(controls::kPause) || back) && !closeTopPanel() && pause &&
        (!over || pause->menuOpen()))
        pause->OpenMenu();
    if (in.focusLost && pause && outcome && !over) pause->PauseAtOnce();
    if (!overlays.empty()) {
        bool covered = pause && pause->menuOpen();
        for (auto& o : overlays)
            covered = covered || PanelButton::isOpen(o.get());
        scene().hideCursor = !covered;
    }
}

} // namespace game

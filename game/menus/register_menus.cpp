/*
 * Makes the menu component types known to the component registry and gives some of their methods
 * string names for scene controls to call. registerGameComponents runs it partway through its own
 * list, after it has added LanguageCtrl and Music. The number passed to some add calls places that
 * type within the frame, lower numbers first. A bound name is a plain string, so a rename here has
 * to be matched in the scenes that use it.
 */
#include "game/menus/register_menus.h"

#include "engine/content/registry.h"

#include "game/flow/season_effect.h"
#include "game/frontend/language.h"
#include "game/frontend/language_ctrl.h"
#include "game/menus/button.h"
#include "game/menus/controls_panel.h"
#include "game/menus/first_hints.h"
#include "game/menus/game_speed.h"
#include "game/menus/menu_focus.h"
#include "game/menus/menu_input.h"
#include "game/menus/menu_panel.h"
#include "game/menus/settings_panel.h"
#include "game/menus/teacher_ctrl.h"
#include "game/menus/title_backdrop.h"

namespace game {

void registerMenuComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<Button>();
    ComponentRegistry::method<Button>("ScaleChange", &Button::ScaleChange);
    ComponentRegistry::method<Button>("ScaleChange1", &Button::ScaleChange1);
    ComponentRegistry::method<Button>("Back1", &Button::Back1);
    ComponentRegistry::method<Button>("BackToGame", &Button::BackToGame);
    // MenuInput calls this same method for Esc, so the key and a click share one path.
    ComponentRegistry::method<Button>("OpenMenu", &Button::OpenMenu);
    ComponentRegistry::method<Button>("Quit", &Button::Quit);
    ComponentRegistry::add<ChangeScene>();
    ComponentRegistry::method<ChangeScene>("Load", &ChangeScene::Load);
    ComponentRegistry::method<ChangeScene>("Again", &ChangeScene::Again);

    // Only the names are bound here; registerGameComponents adds the type itself, with its own
    // phase.
    ComponentRegistry::method<LanguageCtrl>("saveOption", &LanguageCtrl::saveOption);
    ComponentRegistry::method<LanguageCtrl>("ScaleChange", &LanguageCtrl::ScaleChange);
    // Texts follow the language holder, which runs first (it is registered with the game).
    ComponentRegistry::add<Language>(-190);

    ComponentRegistry::add<TeacherCtrl>();
    // Two names with a fixed step, +1 and -1, because TeacherCtrl::turn is private and takes the
    // step as an argument.
    ComponentRegistry::method<TeacherCtrl>("NextPage", &TeacherCtrl::NextPage);
    ComponentRegistry::method<TeacherCtrl>("PreviousPage", &TeacherCtrl::PreviousPage);
    // In an earlier slot, an object spawned later in the same frame could be drawn over the one
    // held last until the next update.
    ComponentRegistry::add<childrenPos>(200); // after everything that spawns UI this frame

    ComponentRegistry::add<SeasonEffect>();

    ComponentRegistry::add<PanelButton>();
    ComponentRegistry::method<PanelButton>("Open", &PanelButton::Open);
    ComponentRegistry::method<PanelButton>("Close", &PanelButton::Close);
    // After the sound manager (50), which sets the music's volume every frame.
    ComponentRegistry::add<GameSettings>(60);
    ComponentRegistry::add<OptionToggle>();
    // A name belongs to its type, so GameSpeed can bind a "Toggle" of its own below.
    ComponentRegistry::method<OptionToggle>("Toggle", &OptionToggle::Toggle);
    ComponentRegistry::add<UiScaleButton>();
    ComponentRegistry::method<UiScaleButton>("Step", &UiScaleButton::Step);
    ComponentRegistry::add<MenuInput>();
    ComponentRegistry::add<MenuFocus>();
    ComponentRegistry::add<ControlsPanel>();
    // Esc reaches the same Close through MenuInput::closeTopPanel, which hides other panels with
    // PanelButton::show but leaves this one to decide for itself.
    ComponentRegistry::method<ControlsPanel>("Close", &ControlsPanel::Close);
    ComponentRegistry::method<ControlsPanel>("Defaults", &ControlsPanel::Defaults);
    ComponentRegistry::add<ControlRow>();
    ComponentRegistry::method<ControlRow>("ListenKey", &ControlRow::ListenKey);
    ComponentRegistry::method<ControlRow>("ListenPad", &ControlRow::ListenPad);
    ComponentRegistry::add<GameSpeed>();
    ComponentRegistry::method<GameSpeed>("Toggle", &GameSpeed::Toggle);
    ComponentRegistry::add<TitleBackdrop>();
    ComponentRegistry::add<FirstHints>(); // in the Field phase, after the hand's rules
}

} // namespace game

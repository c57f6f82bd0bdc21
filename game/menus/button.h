// Menu buttons and the pause menu. One component serves both scenes: in the game scene (the
// one with a hand) opening the pause menu freezes game time and pauses the background music;
// in the title scene it only animates and clicks. Every operation here is bound to a control
// in the scene; the game's own code never calls them.
//
// The pause menu's state is its group's pointer blocking: it blocks while open. Pause and
// resume run as sequences guarded by isCheck, so a second request while one runs is dropped.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

#include <optional>

namespace game {

class Button : public engine::Component {
    ENGINE_COMPONENT(Button)
public:
    engine::Ref<> menu;     // an animated menu; the back sequence fires its trigger "hide"
    engine::Ref<> stopMenu; // the pause menu: a group, shown at scale 1, hidden at scale 0

    // Press feedback (and the click sound); the mirrored one for buttons drawn flipped.
    void ScaleChange() { scaleChange(); }
    void ScaleChange1() { scaleChange1(); }
    // Back out: time runs again at once, then press feedback and the menu's "hide".
    void Back1() { back1(); }
    void BackToGame() { resume(); }
    // Toggles the pause menu: resumes when it is open, pauses otherwise.
    void OpenMenu();
    // Shows the pause menu this frame, without the press animation (the window lost the
    // focus: the player is away and should find the menu open when back).
    void PauseAtOnce();
    void Quit();

    // The pause menu is open (its group blocks the pointer).
    bool menuOpen() const;
    // A pause or resume of this button is running.
    bool busy() const { return isCheck; }

    void validate(engine::Validator& v) const override;

    // The hand touching a button plays the hover cue.
    void OnTriggerEnter(engine::GameObject& other) override;
    // The button's picture lights up while the pointer is over it and darkens while it is
    // held down on it.
    void Update() override;

    // The tints of the button's picture (multiplied into its own colour).
    static constexpr engine::Color kHoverTint{1.0f, 0.93f, 0.78f, 1};
    static constexpr engine::Color kPressTint{0.72f, 0.72f, 0.72f, 1};

    void fields(engine::Fields& f) override { f("menu", menu)("stopMenu", stopMenu)("isCheck", isCheck); }

private:
    engine::Sequence scaleChange();
    engine::Sequence scaleChange1();
    engine::Sequence back1();
    engine::Sequence pause();
    engine::Sequence resume();
    void click();
    void holdTime(); // game time stands still and the music pauses

    bool isCheck = false;
    std::optional<engine::Color> ownColour_; // the picture's colour before any tint
};

// Switches between the title scene (0) and the game scene (1).
class ChangeScene : public engine::Component {
    ENGINE_COMPONENT(ChangeScene)
public:
    // Scene 1 from scene 0; scene 0 from any other.
    void Load();
    // Starts the current scene afresh (the outcome panel's "play again").
    void Again();
};

} // namespace game

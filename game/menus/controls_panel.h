// The controls panel of the settings: every action with its keys and its pad button. A click
// (or accept) on a row's key or pad cell listens for the next key or pad button pressed, which
// becomes that action's only key (or its button) and is stored with the settings at once; Esc
// while listening keeps the old one. Two actions of one group that share an input are shown in
// the clash colour with a line naming them, and the panel stays open until that is settled by
// another choice or by Defaults.
#pragma once

#include "engine/content/fields.h"
#include "engine/ui/text.h"

#include <cstdint>

namespace game {

class ControlsPanel;

// One row: the action's name is the designer's text; the two cells show its inputs.
class ControlRow : public engine::Component {
    ENGINE_COMPONENT(ControlRow)
public:
    std::string action;
    engine::Ref<engine::Text> keyText;
    engine::Ref<engine::Text> padText;
    engine::Ref<engine::Text> nameText;

    // Bound to the cells: the next key, or the next pad button, becomes the action's.
    void ListenKey() { listen(false); }
    void ListenPad() { listen(true); }

    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override {
        f("action", action)("keyText", keyText)("padText", padText)("nameText", nameText);
    }

private:
    void listen(bool pad);
};

class ControlsPanel : public engine::Component {
    ENGINE_COMPONENT(ControlsPanel)
public:
    engine::Ref<engine::Text> message; // the listening prompt or the clash
    engine::Color normalColor{0.29f, 0.19f, 0.13f, 1};
    engine::Color clashColor{0.8f, 0.12f, 0.08f, 1};
    engine::Color listeningColor{0.2f, 0.45f, 0.15f, 1};

    void Awake() override { refresh(); }
    void Update() override;
    // Bound to the panel's buttons.
    void Close();
    void Defaults();

    // Whether the panel may close now (no clash, not listening); says why when it may not.
    bool mayClose();
    // Some controls panel of the scene is waiting for a key or button: the menus keep out.
    static bool listeningIn(engine::Scene& scene);

    void listen(ControlRow& row, bool pad);

    void fields(engine::Fields& f) override {
        f("message", message)("normalColor", normalColor)("clashColor", clashColor)("listeningColor",
                                                                                    listeningColor);
    }

private:
    void refresh();
    void finishListening(int code);
    void say(const std::string& english, const std::string& chinese);

    engine::Ref<ControlRow> listening_;
    bool listeningPad_ = false;
    std::uint64_t listenFrame_ = 0;       // the frame of the click: its own key does not count
    std::uint64_t finishedFrame_ = ~0ull; // the frame the awaited key came
    std::string complaint_;               // shown until the next change
};

} // namespace game

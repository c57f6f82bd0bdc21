/*
 * Turns a click on a row's cell into a wait for input, and draws the rows from the current
 * bindings. A row looks up its panel among its ancestors and hands itself over; the panel's Update
 * then polls the input and passes the code it finds to finishListening. A change goes through in a
 * fixed order: store in the settings, reload the bindings, refresh, because refresh reads the
 * bindings and not the settings.
 */
#include "game/menus/controls_panel.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include "game/frontend/controls.h"
#include "game/frontend/music.h"
#include "game/menus/menu_panel.h"

namespace game {

namespace {
// Without a running runtime this answers false, so callers fall back to the Chinese text.
bool english() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt && rt->settings().getInt("isEnglish") != 0;
}

// Code 0 marks an empty slot and is skipped, so the separator appears only between two real keys,
// even when the first slot is the empty one.
std::string keysLabel(const engine::ActionBinding& a) {
    std::string out;
    for (int k : a.keys)
        if (k != 0) out += (out.empty() ? "" : " / ") + engine::keyLabel(k);
    return out.empty() ? "\xE2\x80\x94" : out; // an em dash: no key
}

std::string padLabel(const engine::ActionBinding& a) {
    return a.pad ? engine::padButtonLabel(*a.pad) : "\xE2\x80\x94";
}

// The action's name as its row shows it, in the current language.
std::string nameOf(engine::Scene& scene, const std::string& action) {
    // Falls back to the raw action name when no row has this action or its row has no name text,
    // so a message still names something.
    for (auto* row : scene.findObjectsOfType<ControlRow>())
        if (row->action == action)
            if (auto* t = row->nameText.get()) return t->text;
    return action;
}
} // namespace

void ControlRow::validate(engine::Validator& v) const {
    bool known = false;
    // Checked against the defaults, since those list the action names and do not depend on what
    // the player has stored.
    for (const auto& a : controls::defaults())
        known = known || a.name == action;
    v.field("action").require(known, "expected the name of an action (moveUp, act, menuAccept, ...), got \"" +
                                         action + "\"");
}

void ControlRow::listen(bool pad) {
    // The search starts at the parent and stops at the nearest panel; a row outside a panel
    // ignores the click.
    for (engine::GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* panel = o->getComponent<ControlsPanel>()) {
            panel->listen(*this, pad);
            return;
        }
}

bool ControlsPanel::listeningIn(engine::Scene& scene) {
    // Also in the frame the key came: whichever runs first that frame, the key is the binding's.
    for (auto* p : scene.findObjectsOfType<ControlsPanel>())
        if (p->listening_.get() || p->finishedFrame_ == p->time().frameCount) return true;
    return false;
}

void ControlsPanel::listen(ControlRow& row, bool pad) {
    // One row waits at a time: a click on another cell replaces the earlier wait, and that row
    // keeps its binding.
    listening_ = &row;
    listeningPad_ = pad;
    listenFrame_ = time().frameCount;
    complaint_.clear();
    refresh();
}

void ControlsPanel::say(const std::string& englishText, const std::string& chineseText) {
    if (auto* t = message.get()) t->text = english() ? englishText : chineseText;
}

void ControlsPanel::finishListening(int code) {
    // The row is read before the reference is cleared; clearing it first lets the refresh below
    // draw the new binding instead of the prompt.
    ControlRow* row = listening_.get();
    listening_.reset();
    finishedFrame_ = time().frameCount;
    // A negative code means cancelled. Zero has to pass, because pad buttons are numbered from 0.
    if (row && code >= 0) {
        auto& settings = engine::Runtime::current()->settings();
        if (listeningPad_) {
            engine::Bindings::store(settings, row->action, engine::BindingSlot::Pad, code);
        } else {
            engine::Bindings::store(settings, row->action, engine::BindingSlot::Key1, code);
            // The second slot is emptied too, or an old alternative key would go on triggering the
            // action.
            engine::Bindings::store(settings, row->action, engine::BindingSlot::Key2, -1);
        }
        controls::reload();
    }
    refresh();
}

void ControlsPanel::Update() {
    // Strictly later than the click: a cell accepted with a key in frame 100 takes input from
    // frame 101 on.
    if (listening_.get() && time().frameCount > listenFrame_) {
        const auto& in = input();
        // Tested before both loops, so Esc also cancels a wait for a pad button and cannot itself
        // be bound here.
        if (in.escapePressed || in.key(engine::key::Escape).pressed) {
            finishListening(-1); // Esc keeps the old one
            return;
        }
        if (!listeningPad_) {
            // Keys without a name are passed over and the wait goes on. If two keys go down in one
            // frame, the lower code wins.
            for (int code = 1; code < engine::kKeyCount; ++code)
                if (in.keys[code].pressed && engine::keyName(code)) {
                    finishListening(code);
                    return;
                }
        } else {
            for (int b = 0; b < engine::kPadButtonCount; ++b)
                if (in.pad[b].pressed) {
                    finishListening(b);
                    return;
                }
        }
    }
    refresh(); // the language may change while the panel shows
}

void ControlsPanel::refresh() {
    const engine::Bindings& b = controls::bindings();
    std::string clash;
    for (auto* row : scene().findObjectsOfType<ControlRow>()) {
        const engine::ActionBinding* a = b.find(row->action);
        // A row whose action has no binding keeps the texts it already has.
        if (!a) continue;
        bool listeningHere = listening_.get() == row;
        auto others = b.clashes(row->action);
        engine::Color colour = others.empty() ? normalColor : clashColor;
        // Only the first clash found is named, with the first of its partners; the next one gets
        // its turn once this is settled. The other clashing rows still show their mark and colour.
        if (!others.empty() && clash.empty())
            clash = nameOf(scene(), row->action) + " / " + nameOf(scene(), others[0]);
        // A clash reads by its marks as well as by its colour.
        std::string mark = others.empty() ? "" : "! ";
        if (auto* t = row->keyText.get()) {
            // Only the awaited cell turns into the ellipsis; the row's other cell keeps its
            // binding and any clash mark.
            t->text = listeningHere && !listeningPad_ ? "\xE2\x80\xA6" : mark + keysLabel(*a); // an ellipsis
            t->color = listeningHere && !listeningPad_ ? listeningColor : colour;
        }
        if (auto* t = row->padText.get()) {
            t->text = listeningHere && listeningPad_ ? "\xE2\x80\xA6" : mark + padLabel(*a);
            t->color = listeningHere && listeningPad_ ? listeningColor : colour;
        }
    }
    // The prompt comes before the clash line, so a clash elsewhere is not spelled out until the
    // wait ends.
    if (ControlRow* row = listening_.get()) {
        std::string name = nameOf(scene(), row->action);
        if (listeningPad_)
            say("Press a pad button for " + name + " (Esc: keep the old one)",
                "请按下手柄按钮：" + name + "（Esc 保持不变）");
        else
            say("Press a key for " + name + " (Esc: keep the old one)",
                "请按下新按键：" + name + "（Esc 保持不变）");
    } else if (!clash.empty()) {
        say("Clash: " + clash + " share an input. Choose another, or Defaults.",
            "冲突：" + clash + " 使用了同一按键。请另选一个，或恢复默认。");
    } else {
        say("Click a key or a button to change it.", "点击按键或按钮即可更改。");
    }
}

bool ControlsPanel::mayClose() {
    if (listening_.get()) return false;
    return !controls::bindings().anyClash();
}

void ControlsPanel::Close() {
    if (!mayClose()) {
        playCue(cue::Refused);
        return; // the message already says what to settle
    }
    clickSound(scene());
    PanelButton::show(gameObject(), false);
}

void ControlsPanel::Defaults() {
    auto& settings = engine::Runtime::current()->settings();
    // Goes through the default list and not through the rows, so an action without a row is reset
    // as well.
    for (const auto& a : controls::defaults()) {
        // The defaults are the entries that are not there: each is written back to its default.
        engine::Bindings::store(settings, a.name, engine::BindingSlot::Key1, a.keys[0]);
        engine::Bindings::store(settings, a.name, engine::BindingSlot::Key2, a.keys[1]);
        engine::Bindings::store(settings, a.name, engine::BindingSlot::Pad,
                                a.pad ? static_cast<int>(*a.pad) : -1);
    }
    // A wait still running is dropped, so the next key pressed does not overwrite a default just
    // restored.
    listening_.reset();
    controls::reload();
    clickSound(scene());
    refresh();
}

} // namespace game

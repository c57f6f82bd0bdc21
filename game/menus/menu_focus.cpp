#include "game/menus/menu_focus.h"

#include "engine/content/validator.h"
#include "engine/core/direction.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_pointer.h"

#include "game/flow/hand.h"
#include "game/frontend/controls.h"
#include "game/match/match.h"
#include "game/menus/controls_panel.h"
#include "game/menus/menu_panel.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using Target = engine::UiPointer::FocusTarget;

bool contains(const std::vector<engine::ObjectHandle>& list, const engine::GameObject* o) {
    return o && std::find(list.begin(), list.end(), o->handle()) != list.end();
}

const Target* targetOf(const std::vector<Target>& targets, const engine::GameObject* o) {
    for (const auto& t : targets)
        if (t.object == o) return &t;
    return nullptr;
}

// The first in reading order: the highest, then the leftmost.
const Target* firstOf(const std::vector<const Target*>& among) {
    const Target* best = nullptr;
    for (const Target* t : among)
        if (!best || t->centre.y > best->centre.y + 0.05f ||
            (std::abs(t->centre.y - best->centre.y) <= 0.05f && t->centre.x < best->centre.x))
            best = t;
    return best;
}
} // namespace

void MenuFocus::Awake() {
    showRing(false);
}

void MenuFocus::validate(engine::Validator& v) const {
    const engine::GameObject* r = ring.get();
    if (r && r->childCount() < 4)
        v.field("ring").require(false, "expected an object with four children (top, bottom, left and right "
                                       "bars), got one with " +
                                           std::to_string(r->childCount()));
}

bool MenuFocus::menusActive() {
    // With a hand on the field the menus have the keys only while one covers it.
    bool field = findService<Hand>() != nullptr;
    return !field || !scene().hideCursor;
}

void MenuFocus::showRing(bool on, engine::Vec3 centre, engine::Vec2 size) {
    engine::GameObject* r = ring.get();
    if (!r) return;
    if (r->activeSelf() != on) r->setActive(on);
    if (!on || r->childCount() < 4) return;
    r->setPosition(centre);
    float w = size.x + 2 * margin + 2 * thickness, h = size.y + 2 * margin + 2 * thickness;
    struct Bar {
        engine::Vec3 at;
        engine::Vec2 size;
    } bars[4] = {{{0, h / 2 - thickness / 2, 0}, {w, thickness}},
                 {{0, -h / 2 + thickness / 2, 0}, {w, thickness}},
                 {{-w / 2 + thickness / 2, 0, 0}, {thickness, h}},
                 {{w / 2 - thickness / 2, 0, 0}, {thickness, h}}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* bar = r->child(i);
        bar->localPosition = bars[i].at;
        if (auto* image = bar->getComponent<engine::Image>()) image->size = bars[i].size;
    }
    // Drawn over the menus, under the pointer image (which keeps itself last).
    if (auto* parent = r->parent(); parent && r->siblingIndex() + 2 < static_cast<int>(parent->childCount()))
        r->setSiblingIndex(static_cast<int>(parent->childCount()) - 2);
}

void MenuFocus::Update() {
    const auto& in = input();
    if (pointerWatch_.tookOver(in)) shown_ = false; // the ring hides when the mouse moves

    if (!menusActive()) {
        shown_ = false;
        known_.clear();
        before_.clear();
        showRing(false);
        return;
    }

    // A key pressed for a new binding is that binding's: the focus stays where it is.
    if (ControlsPanel::listeningIn(scene())) return;

    std::vector<Target> targets = engine::UiPointer::of(scene()).focusTargets();
    // Controls that were not there last frame: a panel opened. The focus moves into it.
    std::vector<const Target*> fresh;
    for (const auto& t : targets)
        if (!contains(known_, t.object)) fresh.push_back(&t);
    bool firstLook = known_.empty();
    known_.clear();
    for (const auto& t : targets)
        known_.push_back(t.object->handle());

    // The stick flicked over steps once, like a press of the D-pad.
    engine::Vec3 stick{in.padAxis(engine::PadAxis::LeftX), -in.padAxis(engine::PadAxis::LeftY), 0};
    float tilt = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    engine::Vec3 flick{};
    if (tilt > 0.6f && !stickOver_) {
        stickOver_ = true;
        flick = std::abs(stick.x) > std::abs(stick.y) ? engine::Vec3{stick.x > 0 ? 1.0f : -1.0f, 0, 0}
                                                      : engine::Vec3{0, stick.y > 0 ? 1.0f : -1.0f, 0};
    } else if (tilt < 0.4f) {
        stickOver_ = false;
    }

    struct Way {
        const char* action;
        engine::Vec3 direction;
    };
    static const Way ways[] = {{controls::kMenuUp, {0, 1, 0}},
                               {controls::kMenuDown, {0, -1, 0}},
                               {controls::kMenuLeft, {-1, 0, 0}},
                               {controls::kMenuRight, {1, 0, 0}}};
    engine::Vec3 step{};
    for (const Way& w : ways)
        if (controls::pressed(w.action)) step = w.direction;
    if (flick.x != 0 || flick.y != 0) step = flick;
    const bool accept = controls::pressed(controls::kMenuAccept);
    // The first key or button only shows where the focus is; the next ones act on it.
    const bool wasShown = shown_;
    if ((step.x != 0 || step.y != 0) || accept) shown_ = true;
    if (!wasShown) step = {};
    const bool moving = step.x != 0 || step.y != 0;

    engine::GameObject* current = focused_.resolve();
    if (!fresh.empty() && !firstLook && current && targetOf(targets, current)) {
        // A panel opened while the focus was elsewhere: remember where, go into the panel.
        before_.push_back(current->handle());
        current = firstOf(fresh)->object;
    }
    if (!current || !targetOf(targets, current)) {
        // The focused control went away (its panel closed): back to where the focus was.
        current = nullptr;
        while (!before_.empty() && !current) {
            engine::GameObject* back = before_.back().resolve();
            before_.pop_back();
            if (targetOf(targets, back)) current = back;
        }
        if (!current) {
            std::vector<const Target*> all;
            for (const auto& t : targets)
                all.push_back(&t);
            const Target* first = firstOf(all);
            current = first ? first->object : nullptr;
        }
    }
    focused_ = current ? current->handle() : engine::ObjectHandle{};
    const Target* at = targetOf(targets, current);
    if (!at || !shown_) {
        showRing(false);
        return;
    }

    if (moving && at->slider) {
        // Left and right move a focused slider by a tenth; up and down leave it.
        if (step.x != 0) {
            auto* slider = current->getComponent<engine::Slider>();
            slider->setValue(slider->value + step.x * (slider->maxValue - slider->minValue) / 10);
            step = {};
        }
    }
    if (step.x != 0 || step.y != 0) {
        std::vector<engine::Vec3> centres;
        for (const auto& t : targets)
            centres.push_back(t.centre);
        if (auto next = engine::nearestInDirection(centres, at->centre, step)) {
            at = &targets[*next];
            focused_ = at->object->handle();
        }
    }
    showRing(true, at->centre, at->size);
    if (accept && wasShown && !at->slider) engine::UiPointer::click(*at->object);
}

} // namespace game

/*
 * Opens and closes panels and gives their buttons press feedback. Open() and Close() start
 * pressFeedback() on the button and call show() without waiting for it; show() writes the Group's
 * blocksRaycasts, which isOpen() reads back as the panel's state.
 */
#include "game/menus/menu_panel.h"

#include "engine/content/validator.h"
#include "engine/core/scene.h"
#include "engine/media/audio_source.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"

namespace game {

void clickSound(engine::Scene& scene) {
    if (auto* q = scene.find("q"))
        if (auto* source = q->getComponent<engine::AudioSource>()) source->Play();
}

engine::Sequence pressFeedback(engine::Component& owner, engine::Ref<> target) {
    clickSound(owner.scene());
    if (auto* o = target.get()) engine::tween::scale(*o, 0.85f, 0.1f).realTime();
    co_await engine::realSeconds(0.1f);
    // The target is resolved again after the wait, since it may have been destroyed within those
    // 0.1 s.
    if (auto* o = target.get()) engine::tween::scale(*o, 1, 0.1f).realTime();
}

bool PanelButton::isOpen(const engine::GameObject* p) {
    auto* g = p ? p->getComponent<engine::Group>() : nullptr;
    return g && g->blocksRaycasts;
}

void PanelButton::show(engine::GameObject& p, bool on) {
    if (auto* g = p.getComponent<engine::Group>()) g->blocksRaycasts = on;
    // Ends a tween still running from an opposite call, so that two scales do not pull the panel
    // both ways.
    if (auto* tweens = p.scene() ? p.scene()->system<engine::Tweens>() : nullptr) tweens->killAll(p);
    engine::tween::scale(p, on ? 1.0f : 0.0f, kShowTime).realTime();
}

void PanelButton::validate(engine::Validator& v) const {
    auto* p = panel.get();
    v.require(p && p->getComponent<engine::Group>(), "\"panel\" must name a panel that carries a Group");
}

void PanelButton::Open() {
    pressFeedback(*this, engine::Ref<>(&gameObject()));
    if (auto* p = panel.get()) show(*p, true);
}

void PanelButton::Close() {
    pressFeedback(*this, engine::Ref<>(&gameObject()));
    if (auto* p = panel.get()) show(*p, false);
}

} // namespace game

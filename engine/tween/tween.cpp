/*
 * Moves one number of an object (a height, a scale or an alpha) from its present value to a target
 * over time. The functions in the tween namespace find or create the scene's Tweens system and
 * start an entry there; the returned handle adjusts that entry by id. Each tweenStep advances the
 * entries, writes the eased values and drops the finished ones. A negative duration is the mark
 * for finished, shared by the step and its clean-up.
 */
#include "engine/tween/tween.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

namespace {
// Fast at first, slowing to the end: halfway in time (0.5) is already 0.75 of the way.
float easeOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
} // namespace

float Tweens::read(GameObject& o, TweenKind kind) {
    switch (kind) {
    case TweenKind::MoveY:
        return o.position().y;
    case TweenKind::Scale:
    case TweenKind::ScaleX:
        // A uniform scale starts from x alone, and its first write gives y and z the same value.
        return o.localScale.x;
    case TweenKind::ScaleY:
        return o.localScale.y;
    case TweenKind::SpriteAlpha:
        if (auto* s = o.getComponent<Sprite>()) return s->color.a;
        break;
    case TweenKind::ImageAlpha:
        if (auto* s = o.getComponent<Image>()) return s->color.a;
        break;
    case TweenKind::TextAlpha:
        if (auto* s = o.getComponent<Text>()) return s->color.a;
        break;
    case TweenKind::GroupAlpha:
        if (auto* g = o.getComponent<Group>()) return g->alpha;
        break;
    }
    // Without the matching component the start value is 0, and write then does nothing.
    return 0;
}

void Tweens::write(GameObject& o, TweenKind kind, float v) {
    switch (kind) {
    case TweenKind::MoveY: {
        Vec3 p = o.position();
        p.y = v;
        o.setPosition(p);
        break;
    }
    case TweenKind::Scale:
        o.localScale = {v, v, v};
        break;
    case TweenKind::ScaleX:
        o.localScale = {v, o.localScale.y, o.localScale.z};
        break;
    case TweenKind::ScaleY:
        o.localScale = {o.localScale.x, v, o.localScale.z};
        break;
    case TweenKind::SpriteAlpha:
        if (auto* s = o.getComponent<Sprite>()) s->color.a = v;
        break;
    case TweenKind::ImageAlpha:
        if (auto* s = o.getComponent<Image>()) s->color.a = v;
        break;
    case TweenKind::TextAlpha:
        if (auto* s = o.getComponent<Text>()) s->color.a = v;
        break;
    case TweenKind::GroupAlpha:
        if (auto* g = o.getComponent<Group>()) g->alpha = v;
        break;
    }
}

TweenHandle Tweens::start(GameObject& target, TweenKind kind, float to, float duration) {
    // The start value is read here, not when a delay runs out. Clamping keeps a negative duration
    // from being taken for the finished mark.
    Tween t{nextId_++, target.handle(), kind, read(target, kind), to, std::max(duration, 0.0f)};
    // Tweens of the same value do not replace each other: both run, and the one started later
    // writes last in each step.
    tweens_.push_back(t);
    return {this, t.id};
}

// The pointer holds only until the list next changes, which is why handles keep the id and look it
// up each time.
Tweens::Tween* Tweens::find(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t.id == id) return &t;
    return nullptr;
}

void Tweens::tweenStep(const Time& time) {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        GameObject* o = t.target.resolve();
        if (!o || o->removing()) {
            // Entries are only marked inside the loop and erased after it, so the indices stay
            // valid.
            t.duration = -1; // marks it finished
            continue;
        }
        float dt = t.real ? time.unscaledDeltaTime : time.deltaTime;
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // The time left over after the delay counts towards the motion: a delay of 0.1 with a
            // step of 0.25 starts the tween 0.15 in.
            dt = -t.delay;
            t.delay = 0;
        }
        t.elapsed += dt;
        // A zero duration goes straight to 1, which avoids dividing by zero and lands on the end
        // value in this step.
        float k = t.duration <= 0 ? 1.0f : std::min(t.elapsed / t.duration, 1.0f);
        write(*o, t.kind, lerp(t.start, t.end, easeOutQuad(k)));
        if (k >= 1.0f) t.duration = -1;
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.duration < 0; });
}

void Tweens::onRemoving(GameObject& object) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.target == object.handle(); });
}

// The values stay where the last step left them; nothing jumps to the end.
void Tweens::killAll(const GameObject& target) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.target == target.handle(); });
}

TweenHandle& TweenHandle::from() {
    if (auto* t = tweens_->find(id_)) {
        // The tween now runs from the given value back to the one the object had: moveY to 5 on an
        // object at 2 goes from 5 to 2.
        std::swap(t->start, t->end);
        // Written at once, so the object does not show its old value until the next step or
        // through a delay.
        if (GameObject* o = t->target.resolve()) Tweens::write(*o, t->kind, t->start);
    }
    return *this;
}

TweenHandle& TweenHandle::realTime() {
    if (auto* t = tweens_->find(id_)) t->real = true;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (auto* t = tweens_->find(id_)) t->delay = seconds;
    return *this;
}

bool TweenHandle::running() const {
    // Finished, killed and removed tweens have all left the list, so a failed lookup means it is
    // over.
    return tweens_->find(id_) != nullptr;
}

void TweenHandle::kill() {
    std::erase_if(tweens_->tweens_, [&](const Tweens::Tween& t) { return t.id == id_; });
}

namespace tween {
namespace {
TweenHandle begin(GameObject& target, TweenKind kind, float to, float duration) {
    // The target must already belong to a scene.
    Scene& scene = *target.scene();
    Tweens* tweens = scene.system<Tweens>();
    // The system is added with the first tween, so scenes need no set-up for it.
    if (!tweens) tweens = &scene.addSystem<Tweens>();
    return tweens->start(target, kind, to, duration);
}
} // namespace
TweenHandle moveY(GameObject& t, float y, float d) {
    return begin(t, TweenKind::MoveY, y, d);
}
TweenHandle scale(GameObject& t, float s, float d) {
    return begin(t, TweenKind::Scale, s, d);
}
TweenHandle scaleX(GameObject& t, float s, float d) {
    return begin(t, TweenKind::ScaleX, s, d);
}
TweenHandle scaleY(GameObject& t, float s, float d) {
    return begin(t, TweenKind::ScaleY, s, d);
}
TweenHandle fadeSprite(GameObject& t, float a, float d) {
    return begin(t, TweenKind::SpriteAlpha, a, d);
}
TweenHandle fadeImage(GameObject& t, float a, float d) {
    return begin(t, TweenKind::ImageAlpha, a, d);
}
TweenHandle fadeText(GameObject& t, float a, float d) {
    return begin(t, TweenKind::TextAlpha, a, d);
}
TweenHandle fadeGroup(GameObject& t, float a, float d) {
    return begin(t, TweenKind::GroupAlpha, a, d);
}
} // namespace tween

} // namespace engine

/*
 * Runs a damage popup from activation to its return to the pool. OnEnable clears what the last
 * show left and starts the destroy timer; Show sets the text and drives the growth, flight and
 * fade. Both end in handBack.
 */
#include "game/combat/damage_number.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/text.h"

#include "game/combat/object_pool.h"

#include <cstdio>

namespace game {

namespace {
// Growth runs inside the rise wait and adds nothing to it, so a show takes 0.4 + 0.7 = 1.1 s. That
// sum has to stay below kLifetime, or the timer would cut the fade short.
constexpr float kGrowTime = 0.25f, kRiseTime = 0.4f, kFadeTime = 0.7f;
constexpr float kSideSpeed = 1.5f, kUpSpeed = 1.5f;

void handBack(engine::GameObject& popup) {
    if (auto* pool = ObjectPool::Instance()) pool->PushObject(popup);
}
} // namespace

void DamageNumber::validate(engine::Validator& v) const {
    const engine::GameObject& self = gameObject();
    v.require(self.getComponent<engine::Text>() != nullptr, "a damage popup carries a Text for the number");
    v.require(self.getComponent<engine::Group>() != nullptr, "a damage popup carries a Group for its fade");
    v.require(self.getComponent<engine::RigidBody>() != nullptr,
              "a damage popup carries a RigidBody for its flight");
}

std::string DamageNumber::format(float damage) {
    char text[32];
    // snprintf writes at most 31 characters and a terminator, so a huge value is cut short instead
    // of overrunning the buffer.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(damage));
    return text;
}

void DamageNumber::OnEnable() {
    if (auto* tweens = scene().system<engine::Tweens>()) tweens->killAll(gameObject());
    if (auto* group = gameObject().getComponent<engine::Group>()) group->alpha = 1;
    gameObject().localScale = {0, 0, 0};
    destroy();
}

engine::Sequence DamageNumber::destroy() {
    co_await engine::seconds(kLifetime);
    handBack(gameObject());
}

engine::Sequence DamageNumber::Show(engine::Component& owner, engine::Ref<DamageNumber> popup, float damage) {
    engine::GameObject* self = popup.object();
    if (!self) co_return;
    if (auto* text = self->getComponent<engine::Text>()) text->text = format(damage);
    engine::tween::scale(*self, kScale, kGrowTime);
    if (auto* body = self->getComponent<engine::RigidBody>())
        body->velocity = {owner.runtime().effectsRandom().range(-kSideSpeed, kSideSpeed), kUpSpeed};
    co_await engine::seconds(kRiseTime);
    // The popup can be gone after a wait, so the pointer is fetched again from the reference
    // before it is used.
    if (!(self = popup.object())) co_return;
    engine::tween::fadeGroup(*self, 0, kFadeTime);
    co_await engine::seconds(kFadeTime);
    if (!(self = popup.object())) co_return;
    if (auto* group = self->getComponent<engine::Group>()) group->alpha = 1;
    self->localScale = {0, 0, 0};
    handBack(*self);
}

} // namespace game

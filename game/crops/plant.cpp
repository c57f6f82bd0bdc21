/*
 * Runs a crop from its start through being carried, planted, merged and healed. Update fixes the
 * order: health is capped first, then preview decides whether `_shadow` exists, and
 * tryPlantOrMerge acts only when it does, so the preview step has to come before it. `isplant`
 * separates the two states: a standing crop can be touched and shows no preview, a carried one
 * looks for a plot. The health bar, preview and planting effect are separate scene objects held by
 * refs, which the crop must remove itself.
 */
#include "game/crops/plant.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"

#include "game/combat/shoot.h"
#include "game/crops/flash.h"
#include "game/crops/land_clearing.h"
#include "game/crops/placement.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/frontend/music.h"
#include "game/frontend/part.h"
#include "game/frontend/ui_bar.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

// Null until set from elsewhere; Start then keeps the crop's own price.
int (*Plant::pricing)(int) = nullptr;
bool (*Plant::rescue)(Plant&) = nullptr;

namespace {
constexpr engine::Vec3 kHealthBarOffset{-0.3f, 0, 0};
} // namespace

engine::GameObject* Plant::incomeBurstObject() const {
    return partOf(incomeBurst, gameObject(), 2);
}

void Plant::validate(engine::Validator& v) const {
    v.require(level >= 1 && level <= 3, "a crop's \"level\" is 1, 2 or 3");
    v.require(health > 0, "a crop needs positive \"health\"");
    v.range("health", health, 0.0f, float(v.kMostAmount));
    v.range("fullHealth", fullHealth, 0.0f, float(v.kMostAmount));
    v.range("startHealth", startHealth, 0.0f, float(v.kMostAmount));
    v.range("price", price, 0, v.kMostAmount);
    // The numbers are the child positions used when content names no part. The methods that fetch
    // these parts pass the same numbers, so a change has to be made in both places.
    requirePart(v, "mergeHint", mergeHint, gameObject(), 1);
    requirePart(v, "incomeBurst", incomeBurst, gameObject(), 2);
    requirePart(v, "healEffect", healEffect, gameObject(), 3);
    requirePart(v, "boostEffect", boostEffect, gameObject(), 4);
    // The health bar shows the health left in its fill image.
    if (const engine::GameObject* bar = healthBar.get()) requireBarFill(v.field("healthBar"), *bar);
    // A merge turns two crops of a kind into the crop that nextLevel names.
    if (const engine::GameObject* next = level < 3 && nextLevel ? nextLevel.get() : nullptr) {
        // A level 1 crop with cardID 7 must name a level 2 crop with cardID 7. Level 3 crops and
        // an unset `nextLevel` skip this check.
        const Plant* n = next->getComponent<Plant>();
        v.field("nextLevel")
            .require(n && n->level == level + 1 && n->cardID == cardID,
                     "expected the crop template of level " + std::to_string(level + 1) +
                         " of the same cardID, got \"" + nextLevel.name() + "\"");
    }
}

void Plant::Start() {
    playCue(cue::CropGrown);
    // Both start equal, so a later difference between them is exactly the maximum health gained
    // through addHealth, which a merge passes on.
    fullHealth = startHealth = health;
    if (pricing) price = pricing(price);
    if (auto* registry = service<PlantCtrl>()) registry->crops.emplace_back(&gameObject());
    publish(event::CropMade{gameObject(), level});
}

void Plant::OnDestroy() {
    // The bar hangs under the Canvas and not under the crop, so it would stay on screen if it were
    // not removed here.
    removeAndForget(scene(), _healthBar);
    removeAndForget(scene(), _shadow);
    removeAndForget(scene(), _plantEffect);
}

void Plant::Update() {
    // addHealth does not cap its result: 90 of 100 healed by 20 with no new maximum is 110 until
    // this line cuts it to 100.
    if (health > fullHealth) health = fullHealth;
    if (isplant) removeAndForget(scene(), _plantEffect);
    touchableWhileStanding(gameObject(), isplant);
    preview();
    // The step that passes 0 may leave a small negative value for one frame, so tests for a
    // finished timer must use <= 0.
    timer = timer > 0 ? timer - time().deltaTime : 0;
    tryPlantOrMerge();
    showMergeHint();
    healthBarStep();
}

void Plant::preview() {
    engine::GameObject* touched = touchedWhileCarried(gameObject());
    // A crop that stands, is not carried or touches nothing has no preview, which also blocks
    // tryPlantOrMerge.
    if (!(touched && !isplant)) {
        removeAndForget(scene(), _shadow);
        return;
    }
    PlantGround* plot = plotOf(touched);
    engine::GameObject* held = plot ? plot->plant.get() : nullptr;
    engine::Vec3 at = plot ? PlantGround::standPosition(*touched) : engine::Vec3{};
    auto spawnOrMove = [&] { placePreview(_shadow, shadow, at, gameObject()); };
    if (!plot) {
        removeAndForget(scene(), _shadow);
    } else if (!held) {
        spawnOrMove();
    } else if (auto* q = held->getComponent<Plant>()) {
        // A preview already shown moves along; over a crop of its kind that can grow a level,
        // one appears.
        if (level == 3 || q->level == 3)
            removeAndForget(scene(), _shadow);
        else if (_shadow.get() || (q->cardID == cardID && nextLevel))
            spawnOrMove();
    } // a seed on the plot: the preview stays as it is
    // Takes off the highlight while the crop is carried over the field; with `issell` set the
    // flash is left alone.
    if (!issell) setFlash(gameObject(), 0);
}

bool Plant::tryPlantOrMerge() {
    auto* hand = service<Hand>();
    auto* clearing = service<LandClearing>();
    auto* actions = service<HandActions>();
    // Without a preview there is nothing to confirm, so a plot that preview turned down cannot be
    // used.
    if (!hand || !clearing || !actions || !_shadow.get() || isplant) return false;
    engine::GameObject* touched = clearing->_ground.get();
    PlantGround* plot = plotOf(touched);
    if (!plot) return false;
    engine::GameObject* held = plot->plant.get();
    engine::Vec3 at = PlantGround::standPosition(*touched);

    if (!held) {
        // The preview just waits here until the hand's action is granted for this very plot.
        if (!actions->granted(hand::Action::Place, *touched)) return false;
        playCue(cue::Plant);
        isplant = true;
        // A crop can be lifted only once this timer has run out, so the crop just set down is not
        // picked up again at once.
        timer = kPickUpGuard;
        hand->PutDown(gameObject());
        standOnPlot(*plot, gameObject());
        removeAndForget(scene(), _shadow);
        return true;
    }
    Plant* q = held->getComponent<Plant>();
    // A preview may be showing over a crop of another kind, so its presence is not enough and the
    // match is checked again.
    if (!q || !mergesWith(*q) || !actions->granted(hand::Action::Merge, *touched)) return false;

    engine::GameObject* merged = engine::instantiate(scene(), nextLevel, at);
    Plant* n = merged ? merged->getComponent<Plant>() : nullptr;
    if (n) n->isplant = true;
    publish(event::CropsMerged{});
    hand->ParkHand();
    // Both old crops are still read below for their bonuses and health, so this relies on removal
    // leaving them readable until the method ends.
    scene().remove(&gameObject());
    scene().remove(held);
    if (auto* turret = merged ? merged->getComponent<Shoot>() : nullptr) {
        auto* mine = gameObject().getComponent<Shoot>();
        auto* theirs = held->getComponent<Shoot>();
        // Bonuses of both crops add up: extra damage of 2 and 3 gives 5. A crop without a Shoot
        // adds 0.
        turret->extraDamage = (mine ? mine->extraDamage : 0) + (theirs ? theirs->extraDamage : 0);
        turret->extraShootCD = (mine ? mine->extraShootCD : 0) + (theirs ? theirs->extraShootCD : 0);
        // Passes on the gained maximum, not the current health: crops that went from 100 to 120
        // and from 100 to 110 add 30, even if both are damaged.
        if (n) n->health += (fullHealth - startHealth) + (q->fullHealth - q->startHealth);
        if (auto* registry = service<PlantCtrl>()) registry->removeCrop(gameObject());
    }
    // The plot has to name the new crop, as it held one of the two just removed.
    plot->Hold(merged);
    hand->PutDown(gameObject());
    removeAndForget(scene(), _shadow);
    return true;
}

void Plant::showMergeHint() {
    auto* hint = partOf(mergeHint, gameObject(), 1);
    if (!hint) return;
    auto* hand = service<Hand>();
    engine::GameObject* carried = hand ? hand->plant.get() : nullptr;
    Plant* other = carried ? carried->getComponent<Plant>() : nullptr;
    // The hint shows on the other crops of the carried one's kind, never on the carried crop
    // itself.
    bool show = other && other != this && other->cardID == cardID && nextLevel;
    if (hint->activeSelf() != show) hint->setActive(show);
}

void Plant::healthBarStep() {
    engine::Vec3 at = gameObject().position() + kHealthBarOffset;
    if (health < fullHealth && !_healthBar.get()) {
        _healthBar = engine::instantiate(scene(), healthBar, at, scene().find("Canvas"));
        // The flag belongs to one bar, so a new bar must clear it or it would never fade out.
        barLeaving_ = false;
    }
    auto* bar = _healthBar.get();
    if (!bar) return;
    setBarFill(bar, fullHealth > 0 ? health / fullHealth : 0);
    bar->setPosition(at);
    // Exact comparison works because the cap in Update copies `fullHealth` into `health`. A hit
    // during the fade does not bring this bar back; a new one is made once the ref is empty.
    if (health == fullHealth && !barLeaving_) {
        // Fade once; the bar follows the crop until it is gone.
        barLeaving_ = true;
        engine::tween::fadeGroup(*bar, 0, 0.5f);
        scene().remove(bar, 0.6f);
    }
}

void Plant::PutBack(PlantGround& plot) {
    isplant = true;
    timer = kPickUpGuard;
    standOnPlot(plot, gameObject());
    // The crop has a plot again, so the place kept for its return is dropped.
    startGround.reset();
}

engine::Sequence Plant::addHealth(float amount, float maximum) {
    // The two amounts are independent: 80 of 100 with an amount of 20 and a maximum of 20 becomes
    // 100 of 120, so the bar stays.
    fullHealth += maximum;
    health += amount;
    if (auto* effect = partOf(healEffect, gameObject(), 3)) {
        effect->setActive(true);
        if (auto* anim = effect->getComponent<engine::Animator>()) anim->SetTrigger("grow");
    }
    playCue(cue::Heal);
    publish(event::CropHealed{gameObject(), amount});
    co_await engine::seconds(1.1f);
    // Fetched again because the part may have gone during the wait.
    if (auto* effect = partOf(healEffect, gameObject(), 3)) effect->setActive(false);
}

engine::Sequence Plant::showBoost(float wait) {
    // The wait comes before the cue and the effect, so a caller can delay both together.
    co_await engine::seconds(wait);
    playCue(cue::Boost);
    if (auto* effect = partOf(boostEffect, gameObject(), 4)) {
        effect->setActive(true);
        if (auto* anim = effect->getComponent<engine::Animator>()) anim->SetTrigger("grow");
    }
    co_await engine::seconds(1.1f);
    if (auto* effect = partOf(boostEffect, gameObject(), 4)) effect->setActive(false);
}

} // namespace game

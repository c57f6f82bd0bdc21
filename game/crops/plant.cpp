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

#include "game/achievements/steam_ctrl.h"
#include "game/combat/shoot.h"
#include "game/crops/flash.h"
#include "game/crops/placement.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/mouse_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/ui_bar.h"
#include "game/stats/match_stats.h"

namespace game {

namespace {
constexpr engine::Vec3 kHealthBarOffset{-0.3f, 0, 0};
} // namespace

void Plant::validate(engine::Validator& v) const {
    v.require(level >= 1 && level <= 3, "a crop's \"level\" is 1, 2 or 3");
    v.require(health > 0, "a crop needs positive \"health\"");
    v.range("health", health, 0.0f, float(v.kMostAmount));
    v.range("fullHealth", fullHealth, 0.0f, float(v.kMostAmount));
    v.range("startHealth", startHealth, 0.0f, float(v.kMostAmount));
    v.range("price", price, 0, v.kMostAmount);
    for (int i = 1; i <= 4; ++i)
        v.requireChild(gameObject(), static_cast<std::size_t>(i));
    // The health bar shows the health left in the image of child 1.
    if (const engine::GameObject* bar = healthBar.get())
        v.field("healthBar").requireChild<engine::Image>(*bar, 1);
    // A merge turns two crops of a kind into the crop that nextLevel names.
    if (const engine::GameObject* next = level < 3 && nextLevel ? nextLevel.get() : nullptr) {
        const Plant* n = next->getComponent<Plant>();
        v.field("nextLevel")
            .require(n && n->level == level + 1 && n->cardID == cardID,
                     "expected the crop template of level " + std::to_string(level + 1) +
                         " of the same cardID, got \"" + nextLevel.name() + "\"");
    }
}

void Plant::Start() {
    playCue(cue::CropGrown);
    fullHealth = startHealth = health;
    priceSelf();
    if (auto* registry = PlantCtrl::Instance()) registry->plantPool.emplace_back(&gameObject());
    if (level == 3)
        if (auto* steam = SteamCtrl::Instance(); steam && !steam->isSanji) {
            steam->isSanji = true;
            steam->UnlockAchievement("sanji");
        }
}

void Plant::OnDestroy() {
    removeAndForget(scene(), _healthBar);
    removeAndForget(scene(), _shadow);
    removeAndForget(scene(), _plantEffect);
}

void Plant::Update() {
    if (health > fullHealth) health = fullHealth;
    if (isplant) removeAndForget(scene(), _plantEffect);
    if (auto* collider = gameObject().getComponent<engine::Collider>();
        collider && collider->enabled != isplant)
        collider->setEnabled(isplant);
    preview();
    timer = timer > 0 ? timer - time().deltaTime : 0;
    tryPlantOrMerge();
    mergeHint();
    healthBarStep();
}

void Plant::preview() {
    auto* hand = MouseCtrl::Instance();
    auto* follow = gameObject().getComponent<FollowMouse>();
    engine::GameObject* touched = hand ? hand->_ground.get() : nullptr;
    if (!(follow && follow->isFollowMouse && touched && !isplant)) {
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
    if (!issell) setFlash(gameObject(), 0);
}

bool Plant::tryPlantOrMerge() {
    auto* hand = MouseCtrl::Instance();
    if (!hand || !_shadow.get() || isplant) return false;
    bool press = hand->isMobile ? engine::worldInput().released() : engine::worldInput().pressed();
    engine::GameObject* touched = hand->_ground.get();
    PlantGround* plot = plotOf(touched);
    if (!press || !plot) return false;
    engine::GameObject* held = plot->plant.get();
    engine::Vec3 at = PlantGround::standPosition(*touched);

    if (!held) {
        playCue(cue::Plant);
        isplant = true;
        timer = kPickUpGuard;
        hand->ParkHand();
        plot->Hold(&gameObject());
        hand->PutDown(gameObject());
        gameObject().setPosition(at);
        removeAndForget(scene(), _shadow);
        return true;
    }
    Plant* q = held->getComponent<Plant>();
    if (!q || !nextLevel || level == 3 || q->cardID != cardID || q == this) return false;

    engine::GameObject* merged = engine::instantiate(scene(), nextLevel, at);
    Plant* n = merged ? merged->getComponent<Plant>() : nullptr;
    if (n) n->isplant = true;
    MatchStats::cropMerged();
    hand->ParkHand();
    scene().remove(&gameObject());
    scene().remove(held);
    if (auto* turret = merged ? merged->getComponent<Shoot>() : nullptr) {
        auto* mine = gameObject().getComponent<Shoot>();
        auto* theirs = held->getComponent<Shoot>();
        turret->extraDamage = (mine ? mine->extraDamage : 0) + (theirs ? theirs->extraDamage : 0);
        turret->extraShootCD = (mine ? mine->extraShootCD : 0) + (theirs ? theirs->extraShootCD : 0);
        if (n) n->health += (fullHealth - startHealth) + (q->fullHealth - q->startHealth);
        if (auto* registry = PlantCtrl::Instance()) registry->removeCrop(gameObject());
    }
    plot->Hold(merged);
    hand->PutDown(gameObject());
    removeAndForget(scene(), _shadow);
    return true;
}

void Plant::mergeHint() {
    auto* hint = gameObject().child(1);
    if (!hint) return;
    auto* hand = MouseCtrl::Instance();
    engine::GameObject* carried = hand ? hand->plant.get() : nullptr;
    Plant* other = carried ? carried->getComponent<Plant>() : nullptr;
    bool show = other && other != this && other->cardID == cardID && nextLevel;
    if (hint->activeSelf() != show) hint->setActive(show);
}

void Plant::healthBarStep() {
    engine::Vec3 at = gameObject().position() + kHealthBarOffset;
    if (health < fullHealth && !_healthBar.get()) {
        _healthBar = engine::instantiate(scene(), healthBar, at, scene().find("Canvas"));
        barLeaving_ = false;
    }
    auto* bar = _healthBar.get();
    if (!bar) return;
    setBarFill(bar, fullHealth > 0 ? health / fullHealth : 0);
    bar->setPosition(at);
    if (health == fullHealth && !barLeaving_) {
        // Fade once; the bar follows the crop until it is gone.
        barLeaving_ = true;
        engine::tween::fadeGroup(*bar, 0, 0.5f);
        scene().remove(bar, 0.6f);
    }
}

void Plant::PutBack(PlantGround& plot) {
    isplant = true;
    if (auto* hand = MouseCtrl::Instance()) hand->ParkHand();
    timer = kPickUpGuard;
    plot.Hold(&gameObject());
    gameObject().setPosition(PlantGround::standPosition(plot.gameObject()));
    startGround.reset();
}

engine::Sequence Plant::addHealth(float amount, float maximum) {
    fullHealth += maximum;
    health += amount;
    if (auto* effect = gameObject().child(3)) {
        effect->setActive(true);
        if (auto* anim = effect->getComponent<engine::Animator>()) anim->SetTrigger("grow");
    }
    playCue(cue::Heal);
    if (auto* steam = SteamCtrl::Instance()) {
        steam->AddHealthNum += amount;
        if (steam->AddHealthNum == 150) steam->UnlockAchievement("qiongjiang");
    }
    cottonBoost(amount);
    co_await engine::seconds(1.1f);
    if (auto* effect = gameObject().child(3)) effect->setActive(false);
}

engine::Sequence Plant::_AddAblity(float wait) {
    co_await engine::seconds(wait);
    playCue(cue::Boost);
    if (auto* effect = gameObject().child(4)) {
        effect->setActive(true);
        if (auto* anim = effect->getComponent<engine::Animator>()) anim->SetTrigger("grow");
    }
    co_await engine::seconds(1.1f);
    if (auto* effect = gameObject().child(4)) effect->setActive(false);
}

} // namespace game

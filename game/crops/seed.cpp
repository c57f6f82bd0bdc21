#include "game/crops/seed.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"

#include "game/abilities/crop_kinds.h"
#include "game/achievements/steam_ctrl.h"
#include "game/combat/shoot.h"
#include "game/crops/flash.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/ui_bar.h"
#include "game/market/follow_mouse.h"

namespace game {

void Seed::validate(engine::Validator& v) const {
    v.require(static_cast<bool>(plant), "a seed needs \"plant\", the crop it grows into");
    const engine::GameObject* crop = plant.get();
    v.field("plant").require(crop && crop->getComponent<Plant>(),
                             "expected a crop template (one with a Plant), got \"" + plant.name() + "\"");
    v.require(growTimer > 0 && waterTimer > 0, "a seed needs positive \"growTimer\" and \"waterTimer\"");
    v.require(waterPercent >= 0 && waterPercent <= 100, "\"waterPercent\" is a chance from 0 to 100");
    // The bars show their progress in the image of child 1.
    if (const engine::GameObject* bar = growBar.get())
        v.field("growBar").requireChild<engine::Image>(*bar, 1);
    if (const engine::GameObject* bar = waterBar.get())
        v.field("waterBar").requireChild<engine::Image>(*bar, 1);
}

void Seed::Awake() {
    auto* calendar = SeasonCtrl::Instance();
    if (calendar && calendar->season % 4 == 3) growTimer /= 2; // autumn: seeds grow in half the time
    _growTimer = growTimer;
    if (auto* hand = MouseCtrl::Instance()) hand->havePlant = true;
    int draw = runtime().random().range(1, 101);
    needWater = waterPercent >= static_cast<float>(draw);
}

void Seed::OnDestroy() {
    removeAndForget(scene(), _shadow);
    removeAndForget(scene(), _growBar);
    removeAndForget(scene(), _waterBar);
}

void Seed::Update() {
    if (auto* collider = gameObject().getComponent<engine::Collider>();
        collider && collider->enabled != isplant)
        collider->setEnabled(isplant);
    preview();
    timer = timer > 0 ? timer - time().deltaTime : 0;
    if (!trySow()) tryPutBack();
    setBarFill(_growBar.get(), 1 - _growTimer / growTimer);
    setBarFill(_waterBar.get(), 1 - _waterTimer / waterTimer);
    grow();
    countDown();
}

void Seed::preview() {
    auto* hand = MouseCtrl::Instance();
    auto* follow = gameObject().getComponent<FollowMouse>();
    engine::GameObject* touched = hand ? hand->_ground.get() : nullptr;
    PlantGround* plot = plotOf(touched);
    if (!(follow && follow->isFollowMouse && touched && !isplant && plot)) {
        removeAndForget(scene(), _shadow);
        return;
    }
    if (plot->plant.get()) return; // occupied: the preview stays where it was
    placePreview(_shadow, shadow, PlantGround::standPosition(*touched), gameObject());
}

void Seed::standOn(engine::GameObject& plot) {
    if (auto* follow = gameObject().getComponent<FollowMouse>()) follow->isFollowMouse = false;
    gameObject().setPosition(PlantGround::standPosition(plot));
    if (auto* hand = MouseCtrl::Instance()) hand->havePlant = false;
}

bool Seed::trySow() {
    auto* hand = MouseCtrl::Instance();
    if (!hand || !_shadow.get() || isplant) return false;
    bool press = hand->isMobile ? input().released() : input().pressed();
    engine::GameObject* touched = hand->_ground.get();
    PlantGround* plot = plotOf(touched);
    if (!press || !plot || plot->plant.get()) return false;

    isplant = true;
    playCue(cue::Plant);
    if (auto* anim = gameObject().getComponent<engine::Animator>()) anim->SetTrigger("attack");
    timer = kPickUpGuard;
    plot->plant = &gameObject();
    _ground = touched;
    hand->ParkHand();
    auto* follow = gameObject().getComponent<FollowMouse>();
    if (auto* card = follow ? follow->card.get() : nullptr) {
        // The card of a first sowing floats up and fades; it is spent.
        engine::tween::moveY(*card, card->position().y + 1.5f, 0.6f);
        engine::tween::fadeGroup(*card, 0, 0.6f);
        if (auto* collider = card->getComponent<engine::Collider>()) collider->setEnabled(false);
        if (auto* steam = SteamCtrl::Instance()) {
            steam->plantNum += 1;
            if (steam->plantNum == 30) steam->UnlockAchievement("nongmang");
        }
        sowingBonus();
        follow->card.reset();
    }
    standOn(*touched);
    removeAndForget(scene(), _shadow);
    showGrowBar();
    return true;
}

bool Seed::tryPutBack() {
    auto* hand = MouseCtrl::Instance();
    engine::GameObject* home = startGround.get();
    PlantGround* plot = home ? home->getComponent<PlantGround>() : nullptr;
    if (!hand || !hand->isMobile || !input().released() || _shadow.get() || !plot || isplant) return false;
    isplant = true;
    hand->ParkHand();
    timer = kPickUpGuard;
    plot->plant = &gameObject();
    _ground = home;
    standOn(*home);
    startGround.reset();
    showGrowBar();
    return true;
}

void Seed::showGrowBar() {
    if (_growBar.get() || canWater) return;
    _growBar = engine::instantiate(scene(), growBar, gameObject().position() + engine::Vec3{0, 1, 0},
                                   scene().find("Canvas"));
}

void Seed::grow() {
    if (!(_growTimer <= 0 && !isGrow && !needWater)) return;
    auto* hand = MouseCtrl::Instance();
    if (hand && hand->anim) hand->anim->SetBool("isWater", false);
    isGrow = true;
    _growTimer = growTimer;
    if (auto* sprite = mainSprite(gameObject())) engine::tween::fadeSprite(sprite->gameObject(), 0, 0.8f);
    if (auto* bar = _growBar.get()) engine::tween::fadeGroup(*bar, 0, 0.8f);
    if (hand) hand->ParkHand();
    _plant = engine::instantiate(scene(), plant, gameObject().position());
    if (auto* crop = _plant.get()) {
        if (auto* sprite = mainSprite(*crop)) engine::tween::fadeSprite(sprite->gameObject(), 0, 0.8f).from();
        if (auto* plot = plotOf(_ground.get())) plot->plant = crop;
        if (auto* p = crop->getComponent<Plant>()) p->isplant = true;
    }
    if (auto* bar = _growBar.get()) scene().remove(bar, 1.0f);
    scene().remove(&gameObject(), 1.0f);
}

void Seed::countDown() {
    float left = _growTimer;
    if (left > 0) {
        if (isplant) _growTimer -= time().deltaTime;
        return;
    }
    if (!isplant) return;
    if (needWater) {
        // A countdown that lands exactly on 0 must start the wait too, or the seed would
        // stand forever; canWater keeps the wait from starting twice.
        if (canWater) return;
        _growTimer = 0;
        _waterTimer = waterTimer;
        _waterBar = engine::instantiate(scene(), waterBar, gameObject().position() + engine::Vec3{0, 1, 0},
                                        scene().find("Canvas"));
        removeAndForget(scene(), _growBar);
        canWater = true;
    } else {
        _growTimer = 0; // grows on the next frame
    }
}

void Seed::sowingBonus() {
    const engine::GameObject* crop = plant.get();
    if (!crop) return;
    bool carrot = crop->getComponent<Carrot>() != nullptr;
    bool mooli = crop->getComponent<Mooli>() != nullptr;
    auto* registry = PlantCtrl::Instance();
    if (!registry || (!carrot && !mooli)) return;
    auto entries = registry->plantPool; // the bonus must not disturb the walk
    auto everyCrop = [&](auto&& fn) {
        for (auto& r : registry->plantPool)
            if (auto* o = r.get())
                if (auto* p = o->getComponent<Plant>()) fn(*p);
    };
    auto boost = [](Plant& p, float damage) {
        p.AddAbblity(0);
        if (auto* turret = p.gameObject().getComponent<Shoot>()) turret->extraDamage += damage;
    };
    for (auto& ref : entries) {
        engine::GameObject* o = ref.get();
        Plant* p = o ? o->getComponent<Plant>() : nullptr;
        if (!p) continue;
        if (carrot && o->getComponent<Mooli>()) {
            if (p->level == 1)
                p->AddHealth(2, 2);
            else if (p->level == 2)
                p->AddHealth(4, 4);
            else if (p->level == 3)
                everyCrop([](Plant& q) { q.AddHealth(4, 4); });
        }
        if (mooli && o->getComponent<Carrot>()) {
            if (p->level == 1)
                boost(*p, 0.1f);
            else if (p->level == 2)
                boost(*p, 0.2f);
            else if (p->level == 3)
                everyCrop([&](Plant& q) { boost(q, 0.2f); });
        }
    }
}

} // namespace game

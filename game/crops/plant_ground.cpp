#include "game/crops/plant_ground.h"

#include "engine/content/instantiate.h"
#include "engine/core/runtime.h"
#include "engine/ui/press_router.h"

#include "game/achievements/steam_ctrl.h"
#include "game/crops/flash.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/seed.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"

namespace game {

namespace {
bool summer() {
    auto* calendar = SeasonCtrl::Instance();
    return calendar && calendar->season % 4 == 2;
}
} // namespace

void PlantGround::Awake() {
    playCue(cue::NewPlot);
    if (auto* steam = SteamCtrl::Instance()) {
        steam->groundNum = engine::saturatingAdd(steam->groundNum, 1);
        if (steam->groundNum == 28) steam->UnlockAchievement("kaiken");
    }
}

void PlantGround::setHeldFlash(float amount) {
    if (auto* held = plant.get()) setFlash(*held, amount);
}

void PlantGround::OnTriggerStay(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    auto* hand = MouseCtrl::Instance();
    if (!hand || !plant.get() || hand->havePlant || hand->plant.get()) return;
    if (!hand->isMobile) setHeldFlash(kHoverFlash);
    isMouseOn = true;
}

void PlantGround::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    if (auto* hand = MouseCtrl::Instance(); hand && hand->anim) {
        hand->anim->SetBool("isWater", false);
        hand->anim->SetBool("isCreat", false);
    }
    setHeldFlash(0);
    isMouseOn = false;
}

void PlantGround::Update() {
    reGet();
    auto* hand = MouseCtrl::Instance();
    if (!hand) return;
    engine::GameObject* held = plant.get();
    Seed* seed = held ? held->getComponent<Seed>() : nullptr;
    Plant* crop = held ? held->getComponent<Plant>() : nullptr;
    const float dt = time().deltaTime;

    if (seed && seed->canWater && seed->isplant) {
        if (summer()) seed->_waterTimer -= dt; // summer rain waters every waiting seed
        if (seed->_waterTimer <= 0) {
            isPlay = false;
            stopCue(cue::Watering);
            seed->_waterTimer = 0;
            seed->needWater = false;
            seed->canWater = false;
            removeAndForget(scene(), seed->_waterBar);
        }
    }

    if (isMouseOn && held) {
        if (seed) {
            bool creating = hand->anim && hand->anim->GetBool("isCreat");
            if (!seed->canWater || !seed->isplant || creating) {
                isPlay = false;
                stopCue(cue::Watering);
                if (hand->anim) hand->anim->SetBool("isWater", false);
            } else if (engine::worldInput().held()) {
                if (hand->anim) hand->anim->SetBool("isWater", true);
                seed->_waterTimer -= dt;
                if (!isPlay) {
                    isPlay = true;
                    playCue(cue::Watering);
                }
            } else {
                // The hand stops the watering sound on release; the next press starts it again.
                isPlay = false;
            }
        }
        if (crop && !hand->isMobile && !_plantEffect.get()) {
            _plantEffect = engine::instantiate(scene(), crop->plantEffect, scene().find("Canvas"));
        }
        if (crop && hand->isMobile) {
            if (engine::worldInput().held() && crop->timer <= 0) {
                if (_plantEffect.get()) return;
                _plantEffect = engine::instantiate(scene(), crop->plantEffect, scene().find("Canvas"));
                crop->_plantEffect = _plantEffect;
            } else if (!isGet) {
                hand->ParkHand();
                return;
            }
        }
    } else if (!hand->isMobile) {
        removeAndForget(scene(), _plantEffect);
    }
}

void PlantGround::reGet() {
    auto* hand = MouseCtrl::Instance();
    engine::GameObject* held = plant.get();
    bool press = hand && (hand->isMobile ? engine::worldInput().held() : engine::worldInput().pressed());
    if (!isMouseOn || !held || !press || hand->havePlant || hand->plant.get()) {
        isGet = false;
        return;
    }
    isGet = true;
    // A seed or crop that has fallen fades where it stands: the hand would carry it only until
    // it is gone, so it is not picked up.
    if (auto* seed = held->getComponent<Seed>();
        seed && seed->timer <= 0 && !seed->canWater && !seed->dying()) {
        playCue(cue::PickUp);
        _reGet();
        seed->startGround = &gameObject();
    } else if (auto* crop = held->getComponent<Plant>(); crop && crop->timer <= 0 && !crop->dying()) {
        playCue(cue::PickUp);
        _reGet();
        crop->startGround = &gameObject();
    }
}

engine::Sequence PlantGround::_reGet() {
    engine::Ref<> picked = plant;
    unsigned ticket = holds_;
    if (auto* held = plant.get()) {
        if (auto* hand = MouseCtrl::Instance()) hand->PickUp(*held, &gameObject());
        if (auto* seed = held->getComponent<Seed>(); seed && seed->isplant) {
            seed->isplant = false;
            removeAndForget(scene(), seed->_growBar);
            removeAndForget(scene(), seed->_waterBar);
        }
        if (auto* crop = held->getComponent<Plant>(); crop && crop->isplant) {
            crop->isplant = false;
            setFlash(*held, 0);
        }
    }
    co_await engine::nextFrame();
    if (holds_ == ticket && plant.get() == picked.get()) plant.reset();
}

void PlantGround::Hold(engine::GameObject* object) {
    plant = object;
    ++holds_;
}

bool PlantGround::TakeBack(engine::GameObject& carried) {
    if (plant.get() && plant.get() != &carried) return false; // something else stands here now
    if (auto* seed = carried.getComponent<Seed>()) {
        seed->PutBack(*this);
        return true;
    }
    if (auto* crop = carried.getComponent<Plant>()) {
        crop->PutBack(*this);
        return true;
    }
    return false;
}

} // namespace game

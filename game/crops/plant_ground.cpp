/*
 * Runs one plot frame by frame: the trigger callbacks record in isMouseOn that an empty hand rests
 * here, and Update acts on it. Update first tries the pick-up, then ends a finished watering, then
 * lets the hand water a seed or open a crop's info panel. What the hand's gesture means is asked
 * of HandActions, not decided here. A lifted object stays in `plant` until the next frame, so its
 * own isplant tells whether it still stands, and the holds_ counter tells the delayed release
 * whether the plot has been filled again.
 */
#include "game/crops/plant_ground.h"

#include "engine/content/instantiate.h"
#include "engine/core/runtime.h"

#include "game/crops/flash.h"
#include "game/crops/land_clearing.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/seed.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

namespace {
// The season counter runs on through the years, so seasons 2, 6 and 10 all count as summer.
// Without a calendar it is not summer.
bool summer() {
    auto* calendar = service<SeasonCtrl>();
    return calendar && calendar->season % 4 == 2;
}
} // namespace

void PlantGround::Awake() {
    playCue(cue::NewPlot);
    publish(event::PlotMade{});
}

void PlantGround::setHeldFlash(float amount) {
    if (auto* held = plant.get()) setFlash(*held, amount);
}

// Sets isMouseOn for an empty hand over an occupied plot, but does not clear it when the hand
// fills; that waits for the exit. Update and pickUpStep therefore check the held object again.
void PlantGround::OnTriggerStay(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    auto* hand = service<Hand>();
    if (!hand || !plant.get() || !hand->empty()) return;
    if (!hand->isMobile) setHeldFlash(kHoverFlash);
    isMouseOn = true;
}

void PlantGround::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    if (auto* clearing = service<LandClearing>()) {
        clearing->setWatering(false);
        clearing->setClearing(false);
    }
    setHeldFlash(0);
    isMouseOn = false;
}

void PlantGround::Update() {
    // The pick-up comes first: handOver clears the seed's isplant at once, so the watering steps
    // below already skip a seed lifted in this frame.
    pickUpStep();
    auto* hand = service<Hand>();
    auto* tools = service<LandClearing>();
    if (!hand || !tools) return;
    engine::GameObject* held = plant.get();
    Seed* seed = held ? held->getComponent<Seed>() : nullptr;
    Plant* crop = held ? held->getComponent<Plant>() : nullptr;
    const float dt = time().deltaTime;

    if (seed && seed->canWater && seed->isplant) {
        // Rain and the hand's watering below both take dt off the same timer, so a seed with 1
        // second to go needs half a second when watered by hand in summer.
        if (summer()) seed->_waterTimer -= dt; // summer rain waters every waiting seed
        // Clearing needWater is what lets Seed::grow go on, since the seed's growth countdown
        // already stands at 0. Time taken off by hand further down is noticed here on the next
        // frame.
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
            bool creating = tools->clearing();
            if (!seed->canWater || !seed->isplant || creating) {
                isPlay = false;
                stopCue(cue::Watering);
                tools->setWatering(false);
            } else if (watered()) {
                tools->setWatering(true);
                seed->_waterTimer -= dt;
                // isPlay lets the sound start once per watering instead of on each frame.
                if (!isPlay) {
                    isPlay = true;
                    playCue(cue::Watering);
                }
            } else {
                // The hand stops the watering sound on release; the next press starts it again.
                isPlay = false;
            }
        }
        // On desktops hovering alone opens the panel, and the check for a live _plantEffect keeps
        // a second one from being made on the next frame.
        if (crop && !hand->isMobile && !_plantEffect.get()) {
            _plantEffect = engine::instantiate(scene(), crop->plantEffect, scene().find("Canvas"));
        }
        if (crop && hand->isMobile) {
            auto* actions = service<HandActions>();
            // A crop whose timer has not run out is reported as fresh, so HandActions can give the
            // same gesture another meaning just after planting.
            const hand::Under under = crop->timer <= 0 ? hand::Under::CropPlot : hand::Under::FreshCropPlot;
            const hand::Action meaning = actions ? actions->staying(under) : hand::Action::None;
            if (meaning == hand::Action::Inspect) {
                if (_plantEffect.get()) return;
                _plantEffect = engine::instantiate(scene(), crop->plantEffect, scene().find("Canvas"));
                crop->_plantEffect = _plantEffect;
            } else if (meaning == hand::Action::Park) {
                hand->ParkHand();
                return;
            }
        }
    } else if (!hand->isMobile) {
        // Only desktops close the panel when the hover ends; on mobile it outlasts the touch as
        // far as this step goes.
        removeAndForget(scene(), _plantEffect);
    }
}

bool PlantGround::watered() const {
    auto* actions = service<HandActions>();
    return actions && actions->granted(hand::Action::Water, gameObject());
}

void PlantGround::pickUpStep() {
    auto* actions = service<HandActions>();
    engine::GameObject* held = plant.get();
    // A take gesture of the empty hand resting here concerns this plot, whether or not its
    // object can be lifted now.
    isGet = actions && isMouseOn && held && actions->taking() &&
            actions->frame().carried == hand::Carried::Nothing;
    if (!isGet || !actions->granted(hand::Action::Lift, gameObject())) return;
    playCue(cue::PickUp);
    // handOver runs up to its wait and returns within this frame, so startGround is set right
    // after the hand has taken the object.
    handOver();
    if (auto* seed = held->getComponent<Seed>())
        seed->startGround = &gameObject();
    else if (auto* crop = held->getComponent<Plant>())
        crop->startGround = &gameObject();
}

// Works in two halves: the hand gets the object and its standing state ends now, and the plot is
// freed on the next frame.
engine::Sequence PlantGround::handOver() {
    engine::Ref<> picked = plant;
    unsigned ticket = holds_;
    if (auto* held = plant.get()) {
        if (auto* hand = service<Hand>()) hand->PickUp(*held, &gameObject());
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
    // The ticket catches the same object being put back, which comparing objects would miss:
    // picked up at holds_ 4, Hold makes it 5, and the plot keeps it. The object check covers a
    // `plant` that was set without Hold.
    if (holds_ == ticket && plant.get() == picked.get()) plant.reset();
}

// Counts even when the same object is set again, as handOver relies on that.
void PlantGround::Hold(engine::GameObject* object) {
    plant = object;
    ++holds_;
}

// The carried object itself may still be in `plant`, because handOver frees the plot a frame late;
// that counts as free.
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

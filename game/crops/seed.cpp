/*
 * Carries a seed from the hand to a grown crop, one step of Update after another: a preview on a
 * free plot, the sowing, which needs that preview, the bars, the growth and the countdown. Growth
 * is checked before the countdown, so a seed whose time runs out turns into its crop on the
 * following frame. A seed that needs water stops at 0 instead, and PlantGround runs down
 * _waterTimer and clears needWater. isplant gates it all: a lifted seed keeps its remaining time
 * but does not count down.
 */
#include "game/crops/seed.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"

#include "game/crops/flash.h"
#include "game/crops/land_clearing.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/ui_bar.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

void Seed::validate(engine::Validator& v) const {
    v.require(static_cast<bool>(plant), "a seed needs \"plant\", the crop it grows into");
    const engine::GameObject* crop = plant.get();
    v.field("plant").require(crop && crop->getComponent<Plant>(),
                             "expected a crop template (one with a Plant), got \"" + plant.name() + "\"");
    // Update divides by both times to fill the bars, so neither may be 0.
    v.require(growTimer > 0 && waterTimer > 0, "a seed needs positive \"growTimer\" and \"waterTimer\"");
    v.range("growTimer", growTimer, 0.0f, v.kLongestTimer);
    v.range("waterTimer", waterTimer, 0.0f, v.kLongestTimer);
    v.range("health", health, 0.0f, float(v.kMostAmount));
    v.require(waterPercent >= 0 && waterPercent <= 100, "\"waterPercent\" is a chance from 0 to 100");
    // The bars show their progress in their fill image.
    if (const engine::GameObject* bar = growBar.get()) requireBarFill(v.field("growBar"), *bar);
    if (const engine::GameObject* bar = waterBar.get()) requireBarFill(v.field("waterBar"), *bar);
}

void Seed::Awake() {
    auto* calendar = service<SeasonCtrl>();
    // Halves growTimer itself, not just the countdown copied from it below, so the bar still runs
    // from empty to full: 5 seconds become 2.5 for both.
    if (calendar && calendar->season % 4 == 3) growTimer /= 2; // autumn: seeds grow in half the time
    _growTimer = growTimer;
    int draw = runtime().random().range(1, 101);
    // With waterPercent 30, draws of 1 to 30 ask for water. The draw starts at 1, so 0 percent
    // never does.
    needWater = waterPercent >= static_cast<float>(draw);
}

// The bars are created under the Canvas, not under the seed, so they have to be removed along with
// it.
void Seed::OnDestroy() {
    removeAndForget(scene(), _shadow);
    removeAndForget(scene(), _growBar);
    removeAndForget(scene(), _waterBar);
}

void Seed::Update() {
    touchableWhileStanding(gameObject(), isplant);
    preview();
    timer = timer > 0 ? timer - time().deltaTime : 0;
    trySow();
    // With growTimer 5 and 2 seconds left the bar is filled to 0.6.
    setBarFill(_growBar.get(), 1 - _growTimer / growTimer);
    setBarFill(_waterBar.get(), 1 - _waterTimer / waterTimer);
    grow();
    countDown();
}

void Seed::preview() {
    engine::GameObject* touched = touchedWhileCarried(gameObject());
    PlantGround* plot = plotOf(touched);
    if (!(touched && !isplant && plot)) {
        removeAndForget(scene(), _shadow);
        return;
    }
    if (plot->plant.get()) return; // occupied: the preview stays where it was
    placePreview(_shadow, shadow, PlantGround::standPosition(*touched), gameObject());
}

// Returns true only in the frame the seed is set down. A preview alone does not prove the plot
// free, since it stays behind when the pointer moves on to an occupied one; the plot under the
// pointer is therefore checked again.
bool Seed::trySow() {
    auto* hand = service<Hand>();
    auto* clearing = service<LandClearing>();
    auto* actions = service<HandActions>();
    if (!hand || !clearing || !actions || !_shadow.get() || isplant) return false;
    engine::GameObject* touched = clearing->_ground.get();
    PlantGround* plot = plotOf(touched);
    if (!plot || plot->plant.get() || !actions->granted(hand::Action::Place, *touched)) return false;

    isplant = true;
    playCue(cue::Plant);
    if (auto* anim = gameObject().getComponent<engine::Animator>()) anim->SetTrigger("attack");
    timer = kPickUpGuard;
    _ground = touched;
    auto* follow = gameObject().getComponent<FollowMouse>();
    // Only a seed fresh from the shop still has its card. The reference is dropped at the end, so
    // sowing the seed again after a lift neither animates a card nor publishes the event.
    if (auto* card = follow ? follow->card.get() : nullptr) {
        // The card of a first sowing floats up and fades; it is spent.
        engine::tween::moveY(*card, card->position().y + 1.5f, 0.6f);
        engine::tween::fadeGroup(*card, 0, 0.6f);
        // The fading card must not react to the pointer any more.
        if (auto* collider = card->getComponent<engine::Collider>()) collider->setEnabled(false);
        publish(event::SeedSownFromCard{gameObject()});
        follow->card.reset();
    }
    hand->PutDown(gameObject());
    standOnPlot(*plot, gameObject());
    removeAndForget(scene(), _shadow);
    showGrowBar();
    return true;
}

// _growTimer is left alone, so growth resumes where the lift stopped it.
void Seed::PutBack(PlantGround& plot) {
    isplant = true;
    timer = kPickUpGuard;
    standOnPlot(plot, gameObject());
    _ground = &plot.gameObject();
    startGround.reset();
    showGrowBar();
}

void Seed::showGrowBar() {
    // A seed waiting for water has finished its countdown and gets no grow bar; one that already
    // has a bar keeps it.
    if (_growBar.get() || canWater) return;
    _growBar = engine::instantiate(scene(), growBar, gameObject().position() + engine::Vec3{0, 1, 0},
                                   scene().find("Canvas"));
}

void Seed::grow() {
    // Only a sown seed grows: one lifted off its plot in the frame its countdown ended grows
    // once it is sown again, never at the pointer. A seed that fell grows no more.
    if (dead_ || !(_growTimer <= 0 && !isGrow && !needWater && isplant)) return;
    auto* hand = service<Hand>();
    if (auto* clearing = service<LandClearing>()) clearing->setWatering(false);
    // The seed lives on for another second while it fades, and isGrow keeps it from producing a
    // second crop in that time.
    isGrow = true;
    _growTimer = growTimer;
    if (auto* sprite = mainSprite(gameObject())) engine::tween::fadeSprite(sprite->gameObject(), 0, 0.8f);
    if (auto* bar = _growBar.get()) engine::tween::fadeGroup(*bar, 0, 0.8f);
    if (hand) hand->ParkHand();
    _plant = engine::instantiate(scene(), plant, gameObject().position());
    if (auto* crop = _plant.get()) {
        publish(event::CropPlanted{});
        if (auto* sprite = mainSprite(*crop)) engine::tween::fadeSprite(sprite->gameObject(), 0, 0.8f).from();
        // Replaces the seed as the plot's holder right away, although the seed object is still
        // fading on the same spot.
        if (auto* plot = plotOf(_ground.get())) plot->Hold(crop);
        // The crop is never set down by the hand, so it is marked as standing here, before its
        // Start runs on its first frame.
        if (auto* p = crop->getComponent<Plant>()) p->isplant = true;
    }
    if (auto* bar = _growBar.get()) scene().remove(bar, 1.0f);
    // The 1 second delay outlasts the 0.8 second fades.
    scene().remove(&gameObject(), 1.0f);
}

// The frame that takes the timer to 0 or below returns early, and the end is handled a frame
// later. With 0.01 left and a frame of 0.016 the timer goes to -0.006; the next frame either grows
// the crop in grow() or starts the wait for water here.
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
        // From here PlantGround counts this down, under the hand or in summer rain, once canWater
        // is set.
        _waterTimer = waterTimer;
        _waterBar = engine::instantiate(scene(), waterBar, gameObject().position() + engine::Vec3{0, 1, 0},
                                        scene().find("Canvas"));
        removeAndForget(scene(), _growBar);
        canWater = true;
    } else {
        _growTimer = 0; // grows on the next frame
    }
}

} // namespace game

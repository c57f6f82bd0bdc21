/*
 * Turns a hold of the empty hand over a wild tile into progress, and at the full time takes the
 * price and replaces the tile. The trigger callbacks keep `_ground` and `isOnGround`, which
 * CreatGround reads each frame together with what HandActions grants. Progress, cue and refusal
 * each have their own state, so they start once per hold and end when the hold no longer counts.
 * Update then corrects the animator flags by the kind of ground touched.
 */
#include "game/crops/land_clearing.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/media/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"
#include "engine/ui/text.h"

#include "game/combat/attack_sense.h"
#include "game/crops/ground.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/purse.h"
#include "game/frontend/music.h"
#include "game/frontend/price_cue.h"
#include "game/frontend/ui_bar.h"
#include "game/match/match.h"

namespace game {

LandClearing* LandClearing::Instance() {
    return findService<LandClearing>();
}

void LandClearing::Awake() {
    // The tool flag setters do nothing and their getters return false while this ref is empty.
    anim = gameObject().getComponent<engine::Animator>();
}

void LandClearing::validate(engine::Validator& v) const {
    v.require(gameObject().getComponent<engine::Animator>() != nullptr, "the hand needs an Animator");
    // The clearing bar's fill is the hold time so far divided by this.
    v.field("creatGroundTimer").require(clearingTime > 0, "expected a positive number of seconds");
    v.range("creatGroundTimer", clearingTime, 0.0f, v.kLongestTimer);
    v.range("creatPrice", creatPrice, 0, v.kMostAmount);
    if (auto* bar = ProgressBar.get()) requireBarFill(v.field("ProgressBar"), *bar);
}

void LandClearing::Update() {
    auto* hand = service<Hand>();
    // The step also drains the bar and stops the cue, so it has to run without a press too.
    if (hand && !hand->havePlant) CreatGround();
    if (auto* ground = _ground.get(); ground && anim) {
        // Watering happens only over plots, clearing only over wild tiles.
        if (ground->getComponent<Ground>())
            setWatering(false);
        else
            setClearing(false);
    }
    // Watering ends with the press.
    if (auto* actions = service<HandActions>(); actions && !actions->holding()) {
        // Runs on every frame without a press, not just on the release, so the watering flag
        // cannot outlast the press.
        setWatering(false);
        stopCue(cue::Watering);
    }
}

namespace {
bool isTile(const engine::GameObject& o) {
    return o.tag == "ground" || o.tag == "plantGround";
}
engine::Sprite* edgeSprite(engine::Scene& scene) {
    auto* edge = scene.find("edge");
    return edge ? edge->getComponent<engine::Sprite>() : nullptr;
}
} // namespace

void LandClearing::OnTriggerStay(engine::GameObject& other) {
    if (!isTile(other)) return;
    if (auto* edge = scene().find("edge")) {
        // One shared "edge" object outlines whichever tile or plot is touched, so it is moved here
        // rather than created.
        edge->setPosition(other.position());
        if (auto* sprite = edge->getComponent<engine::Sprite>()) sprite->visible = true;
    }
    isOnGround = true;
    _ground = &other;
    auto* hand = service<Hand>();
    // Plots leave here, before the two flag resets at the end, so a watering flag set over a plot
    // survives the repeated contact calls.
    if (other.tag != "ground" || !hand || !hand->empty()) return;
    if (auto* label = creatPriceUI.get()) {
        label->setActive(true);
        // Up and to the left of the pointer: the glove hangs below and to the right of it, so
        // the price stays in sight wherever on the tile the hand is.
        float dx = creatPrice > 9 ? -0.62f : -0.5f;
        label->setPosition(hand->gameObject().position() + engine::Vec3{dx, 0.24f, 0});
        if (auto* text = label->getComponent<engine::Text>()) {
            // (174, 0, 0, 255) as a colour saturates to opaque red.
            auto* purse = service<Purse>();
            text->color =
                purse && !purse->canPay(creatPrice) ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
            text->text = std::to_string(creatPrice);
        }
        auto* purse = service<Purse>();
        showPriceCue(*label, purse && !purse->canPay(creatPrice) ? PriceState::CannotPay : PriceState::Plain);
    }
    // Over a wild tile the contact clears both flags; CreatGround sets the clearing flag again on
    // each frame in which the tile is really being cleared.
    setClearing(false);
    setWatering(false);
}

void LandClearing::OnTriggerExit(engine::GameObject& other) {
    if (!isTile(other)) return;
    if (auto* sprite = edgeSprite(scene())) sprite->visible = false;
    if (auto* bar = ProgressBar.get()) bar->setActive(false);
    _ground.reset();
    isOnGround = false;
    // Progress belongs to the tile being left: 0.9 seconds held here count for nothing on the next
    // one.
    heldTime = 0;
    if (auto* label = creatPriceUI.get()) label->setActive(false);
}

void LandClearing::CreatGround() {
    const float dt = time().deltaTime;
    engine::GameObject* ground = _ground.get();
    auto* hand = service<Hand>();
    auto* purse = service<Purse>();
    auto* actions = service<HandActions>();
    // A hold of the empty hand over a tile or a plot keeps the clearing's progress; only a
    // tile the hand's action this frame is to clear makes it grow.
    bool counts = isOnGround && actions && actions->holding() && !watering() && hand && !hand->plant.get();
    engine::GameObject* bar = ProgressBar.get();
    if (!counts) {
        // The end of the hold re-arms the refusal, so a new press without enough coins is refused
        // again.
        isError = false;
        if (isPlay) {
            isPlay = false;
            stopCue(cue::Clearing);
        }
        setClearing(false);
        // At a clearing time of 1 second, 0.6 seconds of progress drain in 0.2. The last step can
        // end slightly below 0, and the next frame sets it to 0.
        if (isOnGround && ground) {
            // Released: the bar drains three times as fast as it fills.
            if (heldTime > 0)
                heldTime -= 3 * dt;
            else
                heldTime = 0;
        }
        if (bar && bar->activeSelf() && (!isOnGround || heldTime <= 0)) HideBar();
    } else if (auto* tile = ground && actions->granted(hand::Action::Clear, *ground)
                                ? ground->getComponent<Ground>()
                                : nullptr) {
        // Asked on every frame of the hold, so progress stops if the purse falls short midway, and
        // the spending below happens in the same frame as a passed check.
        if (purse && purse->canPay(creatPrice)) {
            if (!isPlay) {
                isPlay = true;
                playCue(cue::Clearing);
            }
            setClearing(true);
            if (bar && !bar->activeSelf()) {
                bar->setPosition(ground->position() + engine::Vec3{0, 1, 0});
                engine::tween::fadeGroup(*bar, 1, 0.15f);
                bar->setActive(true);
            }
            // A hold that counts but has no grant for this tile reaches neither this line nor the
            // draining above, so its progress stands still.
            heldTime += dt;
            if (heldTime >= clearingTime) {
                heldTime = 0;
                // Pay before the price rises: the first clearing at 10 takes 10 and leaves 15 for
                // the next. The cap matters at 95, where the next price is 99 and not 100.
                purse->spend(creatPrice, Purse::Reason::Clearing);
                creatPrice = std::min(creatPrice + 5, kMaxCreatPrice);
                HideBar();
                // Comes last, because it removes the tile and switches off its collider.
                tile->CreatNewGround();
            }
        } else if (purse && !isError) {
            // `isError` stays set until the hold ends, so one press gives one refusal however long
            // it lasts.
            Error();
        }
    }
    // 0.25 seconds of a 1 second clearing fill a quarter. The division relies on the positive time
    // that validate demands.
    if (bar && bar->activeSelf()) setBarFill(bar, heldTime / clearingTime);
}

engine::Sequence LandClearing::Error() {
    isError = true;
    playCue(cue::Refused);
    refusalShake();
    refusalFlash(creatPriceUI.get());
    co_await engine::seconds(0.11f);
}

engine::Sequence LandClearing::HideBar() {
    if (auto* bar = ProgressBar.get()) engine::tween::fadeGroup(*bar, 0, 0.3f);
    co_await engine::seconds(0.3f);
    // The bar is looked up again after the wait, since it may have gone in the meantime.
    if (auto* bar = ProgressBar.get()) bar->setActive(false);
    heldTime = 0;
}

} // namespace game

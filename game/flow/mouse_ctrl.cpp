#include "game/flow/mouse_ctrl.h"

#include "engine/content/validator.h"
#include "engine/core/instance.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"

#include "game/achievements/steam_ctrl.h"
#include "game/combat/attack_sense.h"
#include "game/flow/carry_origin.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/match_sample.h"
#include "game/frontend/music.h"
#include "game/stats/match_stats.h"

namespace game {

engine::Ref<MouseCtrl> MouseCtrl::instance;

MouseCtrl* MouseCtrl::Instance() {
    return engine::sceneInstance(instance);
}

void MouseCtrl::Awake() {
    if (input().touchMode) isMobile = true; // started with --touch (or on a touch screen)
    anim = gameObject().getComponent<engine::Animator>();
    scene().hideCursor = true;
    if (auto* pointer = gameObject().child(2)) pointer->setActive(!isMobile);
}

void MouseCtrl::validate(engine::Validator& v) const {
    v.require(gameObject().getComponent<engine::Animator>() != nullptr, "the hand needs an Animator");
    v.requireChild(gameObject(), 2);
    // The clearing bar's fill is the hold time so far divided by this.
    v.field("creatGroundTimer").require(creatGroundTimer > 0, "expected a positive number of seconds");
    v.range("creatGroundTimer", creatGroundTimer, 0.0f, v.kLongestTimer);
    // The purse never starts below zero (it is never below zero in a match) nor near the
    // integer limit, which income and sales approach from there.
    v.range("coin", coin, 0, v.kMostAmount);
    v.range("creatPrice", creatPrice, 0, v.kMostAmount);
    if (auto* bar = ProgressBar.get()) v.field("ProgressBar").requireChild<engine::Image>(*bar, 1);
}

void MouseCtrl::showOutcome(engine::GameObject* panel, cue::Id sound) {
    if (panel) {
        // Bars and info panels spawned under the canvas during the match come after the
        // outcome panels in sibling order; the panel moves above them (the pointer, which keeps
        // itself last, comes back on top in its next update).
        panel->setAsLastSibling();
        engine::tween::moveY(*panel, panel->position().y + 5, 2.0f).from();
        engine::tween::fadeGroup(*panel, 1, 0.5f);
        if (auto* g = panel->getComponent<engine::Group>()) g->blocksRaycasts = true;
    }
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setEnabled(false);
    if (auto* bgm = scene().find("bgm"))
        if (auto* source = bgm->getComponent<engine::AudioSource>()) source->Stop();
    // No clearing, watering or summer loop outlives the match.
    if (auto* music = Music::Instance()) music->stopLoops();
    playCue(sound);
}

void MouseCtrl::Update() {
    const auto& in = engine::worldInput();
    gametimer += time().deltaTime;                        // 1
    if (in.held()) isFollow = true;                       // 2
    if (gametimer >= kGracePeriod && lost() && !isOver) { // 3
        MatchStats::ended(false, matchSample());
        showOutcome(deathMenu.get(), cue::Lose);
        isOver = true;
    }
    if (won() && !isOver) { // 4
        MatchStats::ended(true, matchSample());
        showOutcome(winMenu.get(), cue::Win);
        runtime().settings().raiseInt("winNum");
        isOver = true;
    }
    if (coin >= 300) { // 5
        if (auto* steam = SteamCtrl::Instance(); steam && !steam->isRich) {
            steam->isRich = true;
            steam->UnlockAchievement("shangye");
        }
    }
    if (isFollow) { // 6
        engine::Vec3 p = in.pointerWorld;
        gameObject().setPosition({p.x, p.y, 0});
    }
    landStep();                                   // 7, 8
    if (!havePlant && plant.get()) plant.reset(); // 9
    if (!plant.get() && havePlant) havePlant = false;
    if (!in.held()) { // 10
        if (anim) anim->SetBool("isWater", false);
        stopCue(cue::Watering);
    }
}

bool MouseCtrl::PickUp(engine::GameObject& object, engine::GameObject* origin) {
    auto* follow = object.getComponent<FollowMouse>();
    if (!follow || havePlant || plant.get()) return false;
    follow->isFollowMouse = true;
    havePlant = true;
    plant = &object;
    origin_ = origin;
    return true;
}

void MouseCtrl::endCarry() {
    if (auto* carried = plant.get())
        if (auto* follow = carried->getComponent<FollowMouse>()) follow->isFollowMouse = false;
    havePlant = false;
    plant.reset();
    origin_.reset();
}

void MouseCtrl::PutDown(engine::GameObject& object) {
    if (plant.get() == &object) endCarry();
}

bool MouseCtrl::GiveBack() {
    engine::GameObject* carried = plant.get();
    engine::GameObject* from = origin_.get();
    auto* origin = from ? from->getComponent<CarryOrigin>() : nullptr;
    if (!carried || !origin) return false;
    // Stop following first: a card that takes the object back removes it.
    if (auto* follow = carried->getComponent<FollowMouse>()) follow->isFollowMouse = false;
    if (!origin->TakeBack(*carried)) {
        if (auto* follow = carried->getComponent<FollowMouse>()) follow->isFollowMouse = true;
        return false;
    }
    endCarry();
    return true;
}

void MouseCtrl::ParkHand() {
    if (!isMobile) return;
    isFollow = false;
    gameObject().setPosition(kParkPosition);
}

engine::Sequence MouseCtrl::Error() {
    isError = true;
    playCue(cue::Refused);
    refusalShake();
    co_await engine::seconds(0.11f);
}

engine::Sequence MouseCtrl::HideBar() {
    if (auto* bar = ProgressBar.get()) engine::tween::fadeGroup(*bar, 0, 0.3f);
    co_await engine::seconds(0.3f);
    if (auto* bar = ProgressBar.get()) bar->setActive(false);
    _creatGroundTimer = 0;
}

void Mouse::Awake() {
    if (input().touchMode) isMobile = true;
    scene().hideCursor = true;
}

void Mouse::Update() {
    // Drawn only while the system pointer is hidden: an open menu shows the system pointer.
    if (auto* sprite = gameObject().getComponent<engine::Sprite>())
        sprite->visible = !isMobile && scene().hideCursor;
    engine::Vec3 p = input().pointerWorld;
    gameObject().setPosition({p.x, p.y, 0});
    // On the canvas the pointer stays the last child, so it draws above panels spawned later.
    if (auto* parent = gameObject().parent();
        parent && gameObject().siblingIndex() + 1 != static_cast<int>(parent->childCount()))
        gameObject().setAsLastSibling();
}

} // namespace game

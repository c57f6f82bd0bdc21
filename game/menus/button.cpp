/*
 * Runs the menu buttons: hover and press tints, press bounces, opening and closing the stop menu,
 * and scene changes. Whether the menu is open is read from its Group's blocksRaycasts, which pause
 * and PauseAtOnce set and resume clears; OpenMenu chooses by it. isCheck keeps pause and resume
 * from overlapping while they wait on their tweens. Where a Hand exists, opening the menu also
 * stops time, the "bgm" source and the hand's collider, and resume sets them going again.
 */
#include "game/menus/button.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"
#include "engine/ui/ui_pointer.h"

#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace game {

namespace {

engine::AudioSource* sourceNamed(engine::Scene& scene, const char* name) {
    auto* o = scene.find(name);
    return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

void setHandTouches(Hand& hand, bool on) {
    if (auto* collider = hand.gameObject().getComponent<engine::Collider>()) collider->setEnabled(on);
}

// Asked quietly, as menus have no Outcome; there the match counts as not over.
bool matchOver() {
    auto* outcome = findService<Outcome>();
    return outcome && outcome->isOver;
}

void setBlocking(engine::GameObject* menu, bool on) {
    if (auto* g = menu ? menu->getComponent<engine::Group>() : nullptr) g->blocksRaycasts = on;
}

} // namespace

void Button::validate(engine::Validator& v) const {
    if (auto* m = stopMenu.get())
        v.require(m->getComponent<engine::Group>() != nullptr,
                  "\"stopMenu\" (\"" + m->name +
                      "\") needs a Group: its pointer blocking is the menu's open state");
}

void Button::click() {
    if (auto* q = sourceNamed(scene(), "q")) q->Play();
}

// A missing menu or Group reads as closed, so OpenMenu then takes the pause path.
bool Button::menuOpen() const {
    auto* m = stopMenu.get();
    auto* g = m ? m->getComponent<engine::Group>() : nullptr;
    return g && g->blocksRaycasts;
}

void Button::OpenMenu() {
    if (menuOpen())
        resume();
    else
        pause();
}

void Button::Quit() {
    runtime().quit();
}

void Button::Update() {
    auto* picture = gameObject().getComponent<engine::Image>();
    if (!picture) return;
    // Caught once, before the first tint. Each frame tints this colour afresh; tinting the
    // picture's present colour would pile tint on tint.
    if (!ownColour_) ownColour_ = picture->color;
    bool over = false;
    // Climbs from the hovered object through its parents, so a label or icon inside the button
    // counts as the button.
    for (auto* o = engine::UiPointer::of(scene()).hovered(); o && !over; o = o->parent())
        over = o == &gameObject();
    const auto* router = scene().system<engine::PressRouter>();
    // A held input is not enough: unless the router gives the press to the interface, the button
    // shows only its hover tint.
    const bool pressing = over && input().held() && router && router->uiOwns(engine::Button::Primary);
    engine::Color tint = pressing ? kPressTint : over ? kHoverTint : engine::Color{};
    const engine::Color& own = *ownColour_;
    picture->color = {own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a};
}

void Button::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag == "mouse" && findService<Music>()) playCue(cue::Hover);
}

engine::Sequence Button::scaleChange() {
    click();
    engine::tween::scale(gameObject(), 0.85f, 0.15f);
    co_await engine::seconds(0.15f);
    engine::tween::scale(gameObject(), 1, 0.15f);
}

// For a button mirrored by an x scale of -1. A uniform tween to 0.85 would flip it, so x goes to
// -0.85 and back while y stays at 1.
engine::Sequence Button::scaleChange1() {
    click();
    engine::tween::scaleX(gameObject(), -0.85f, 0.15f);
    engine::tween::scaleY(gameObject(), 1, 0.15f);
    co_await engine::seconds(0.15f);
    engine::tween::scaleX(gameObject(), -1, 0.15f);
    engine::tween::scaleY(gameObject(), 1, 0.15f);
}

engine::Sequence Button::back1() {
    runtime().time().timeScale = 1;
    engine::tween::scale(gameObject(), 0.85f, 0.15f);
    co_await engine::seconds(0.15f);
    engine::tween::scale(gameObject(), 1, 0.1f);
    co_await engine::seconds(0.1f);
    if (auto* m = menu.get())
        if (auto* anim = m->getComponent<engine::Animator>()) anim->SetTrigger("hide");
}

engine::Sequence Button::pause() {
    if (isCheck) co_return;
    isCheck = true;
    if (auto* hand = findService<Hand>())
        setHandTouches(*hand, false); // the hand touches nothing while the menu is open
    else
        click();
    engine::tween::scale(gameObject(), 0.85f, 0.1f);
    co_await engine::seconds(0.15f);
    engine::tween::scale(gameObject(), 1, 0.1f);
    co_await engine::seconds(0.1f);
    if (auto* m = stopMenu.get()) engine::tween::scale(*m, 1, 0.3f);
    // From here menuOpen() is true although the menu is still growing. A press now goes to resume,
    // which drops it because isCheck is still set.
    setBlocking(stopMenu.get(), true);
    co_await engine::seconds(0.4f);
    isCheck = false;
    if (findService<Hand>()) holdTime();
}

// Both callers look for a Hand first, so a menu scene without one keeps its time and music
// running.
void Button::holdTime() {
    runtime().time().timeScale = 0;
    runtime().time().pausedByGame = true;
    if (auto* bgm = sourceNamed(scene(), "bgm")) bgm->Pause();
}

// Reaches the state that pause ends in, but with no waits. It does nothing when the menu is open
// or a pause or resume is under way.
void Button::PauseAtOnce() {
    if (menuOpen() || isCheck) return;
    auto* hand = findService<Hand>();
    if (hand) setHandTouches(*hand, false);
    if (auto* m = stopMenu.get()) {
        // resume clears isCheck while its 0.3 second shrink still runs. Left alive, that tween
        // would go on shrinking the menu after its size is set here.
        if (auto* tweens = scene().system<engine::Tweens>()) tweens->killAll(*m);
        m->localScale = {1, 1, 1};
    }
    setBlocking(stopMenu.get(), true);
    if (hand) holdTime();
}

engine::Sequence Button::resume() {
    if (isCheck) co_return;
    isCheck = true;
    if (auto* hand = findService<Hand>()) {
        runtime().time().timeScale = 1;
        runtime().time().pausedByGame = false;
        setHandTouches(*hand, true);
        // Carry on where the music paused; a match that has ended keeps it stopped.
        if (auto* bgm = sourceNamed(scene(), "bgm"); bgm && !matchOver()) {
            // A paused source goes on from its place, a stopped one starts, and one already
            // playing is left alone.
            if (bgm->paused)
                bgm->UnPause();
            else if (!bgm->playing)
                bgm->Play();
        }
    } else {
        click();
    }
    engine::tween::scale(gameObject(), 0.85f, 0.15f);
    co_await engine::seconds(0.15f);
    engine::tween::scale(gameObject(), 1, 0.1f);
    if (auto* m = stopMenu.get()) engine::tween::scale(*m, 0, 0.3f);
    setBlocking(stopMenu.get(), false);
    isCheck = false;
}

// Scene 0 leads to scene 1, and every other scene leads back to 0.
void ChangeScene::Load() {
    runtime().loadScene(runtime().currentSceneIndex() == 0 ? 1 : 0);
}

// Loading the same index again also brings a new Match, since a match belongs to its scene.
void ChangeScene::Again() {
    runtime().loadScene(runtime().currentSceneIndex());
}

} // namespace game

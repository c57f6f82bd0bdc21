/*
 * Lets the hand clear a wild tile for coins by holding the press, and keeps the edge marker, price
 * label and progress bar in step with the tile under it. The contact callbacks maintain _ground
 * and isOnGround; landStep() hands over to CreatGround(), which fills or drains _creatGroundTimer
 * from them and, once it is full, takes the coins and has the tile replace itself. Leaving a tile
 * wipes the progress at once, while releasing the press over it only lets it drain.
 */
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/media/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/press_router.h"
#include "engine/ui/text.h"

#include "game/crops/ground.h"
#include "game/flow/mouse_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/ui_bar.h"
#include "game/stats/match_stats.h"

// Land clearing: the hand's clearing step and its contacts with tiles and plots. The hand
// hosts the fields and calls these members; the rule lives here, beside the tiles.

namespace game {

// _ground is read after CreatGround(), because a clearing that finishes in there removes the tile.
void MouseCtrl::landStep() {
    if (!havePlant) CreatGround();                      // 7
    if (auto* ground = _ground.get(); ground && anim) { // 8
        // Watering happens only over plots, clearing only over wild tiles.
        if (ground->getComponent<Ground>())
            anim->SetBool("isWater", false);
        else
            anim->SetBool("isCreat", false);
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

void MouseCtrl::OnTriggerStay(engine::GameObject& other) {
    if (!isTile(other)) return;
    if (auto* edge = scene().find("edge")) {
        edge->setPosition(other.position());
        if (auto* sprite = edge->getComponent<engine::Sprite>()) sprite->visible = true;
    }
    isOnGround = true;
    _ground = &other;
    // The edge marker above follows plots as well; the price label is for wild tiles under an
    // empty hand.
    if (other.tag != "ground" || havePlant || plant.get()) return;
    if (auto* label = creatPriceUI.get()) {
        label->setActive(true);
        // The label's offset depends on the digits: a price of 5 sits 0.35 left of the tile's
        // position, 10 or more sits 0.25 left.
        float dx = creatPrice > 9 ? -0.25f : -0.35f;
        label->setPosition(other.position() + engine::Vec3{dx, 0, 0});
        if (auto* text = label->getComponent<engine::Text>()) {
            // (174, 0, 0, 255) as a colour saturates to opaque red.
            text->color = coin < creatPrice ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
            text->text = std::to_string(creatPrice);
        }
    }
    if (anim) {
        anim->SetBool("isCreat", false);
        anim->SetBool("isWater", false);
    }
}

// The exit of any tile or plot clears the contact, even when the hand already overlaps the next
// one. OnTriggerStay then sets it again for that one, with the timer starting from 0.
void MouseCtrl::OnTriggerExit(engine::GameObject& other) {
    if (!isTile(other)) return;
    if (auto* sprite = edgeSprite(scene())) sprite->visible = false;
    if (auto* bar = ProgressBar.get()) bar->setActive(false);
    _ground.reset();
    isOnGround = false;
    _creatGroundTimer = 0;
    if (auto* label = creatPriceUI.get()) label->setActive(false);
}

void MouseCtrl::CreatGround() {
    const float dt = time().deltaTime;
    engine::GameObject* ground = _ground.get();
    bool counts =
        isOnGround && engine::worldInput().held() && !(anim && anim->GetBool("isWater")) && !plant.get();
    engine::GameObject* bar = ProgressBar.get();
    if (!counts) {
        isError = false;
        if (isPlay) {
            isPlay = false;
            stopCue(cue::Clearing);
        }
        if (anim) anim->SetBool("isCreat", false);
        // After 0.9 s of holding, a release takes about 0.3 s to drain. The last step can go
        // slightly below zero; the next frame sets it to exactly 0.
        if (isOnGround && ground) {
            // Released: the bar drains three times as fast as it fills.
            if (_creatGroundTimer > 0)
                _creatGroundTimer -= 3 * dt;
            else
                _creatGroundTimer = 0;
        }
        if (bar && bar->activeSelf() && (!isOnGround || _creatGroundTimer <= 0)) HideBar();
    } else if (auto* tile = ground ? ground->getComponent<Ground>() : nullptr) {
        if (coin >= creatPrice) {
            if (!isPlay) {
                isPlay = true;
                playCue(cue::Clearing);
            }
            if (anim) anim->SetBool("isCreat", true);
            if (bar && !bar->activeSelf()) {
                bar->setPosition(ground->position() + engine::Vec3{0, 1, 0});
                engine::tween::fadeGroup(*bar, 1, 0.15f);
                bar->setActive(true);
            }
            _creatGroundTimer += dt;
            if (_creatGroundTimer >= creatGroundTimer) {
                _creatGroundTimer = 0;
                // The price is taken and recorded before it rises for the next tile: at 10, the
                // player pays 10, and the next clearing costs 15 unless the cap is lower.
                coin -= creatPrice;
                MatchStats::spent(creatPrice);
                creatPrice = std::min(creatPrice + 5, kMaxCreatPrice);
                HideBar();
                // Comes last because it removes the tile: `tile` and `ground` should not be used
                // after this call.
                tile->CreatNewGround();
            }
        } else if (!isError) {
            Error();
        }
    }
    if (bar && bar->activeSelf()) setBarFill(bar, _creatGroundTimer / creatGroundTimer);
}

} // namespace game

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
#include "engine/ui/text.h"

#include "game/achievements/steam_ctrl.h"
#include "game/combat/attack_sense.h"
#include "game/crops/ground.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/enemies/enemy_ins.h"
#include "game/frontend/music.h"
#include "game/frontend/ui_bar.h"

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
    if (auto* bar = ProgressBar.get()) v.field("ProgressBar").requireChild<engine::Image>(*bar, 1);
}

bool MouseCtrl::lost() const {
    auto* registry = PlantCtrl::Instance();
    if (!registry) return false;
    const auto& pool = registry->plantPool;
    if (pool.empty()) return true;
    if (pool.size() != 1) return false;
    // A lone crop in the hand is no field at all; a removed entry counts as none.
    auto* crop = pool.front().get();
    auto* p = crop ? crop->getComponent<Plant>() : nullptr;
    return !p || !p->isplant;
}

bool MouseCtrl::won() const {
    auto* spawner = EnemyIns::Instance();
    return spawner && spawner->isEnd && spawner->_boss.empty();
}

void MouseCtrl::showOutcome(engine::GameObject* panel, int cueNumber) {
    if (panel) {
        engine::tween::moveY(*panel, panel->position().y + 5, 2.0f).from();
        engine::tween::fadeGroup(*panel, 1, 0.5f);
        if (auto* g = panel->getComponent<engine::Group>()) g->blocksRaycasts = true;
    }
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setEnabled(false);
    if (auto* bgm = scene().find("bgm"))
        if (auto* source = bgm->getComponent<engine::AudioSource>()) source->Stop();
    playCue(cueNumber);
}

void MouseCtrl::Update() {
    const auto& in = input();
    gametimer += time().deltaTime;                        // 1
    if (in.held()) isFollow = true;                       // 2
    if (gametimer >= kGracePeriod && lost() && !isOver) { // 3
        showOutcome(deathMenu.get(), cue::Lose);
        isOver = true;
    }
    if (won() && !isOver) { // 4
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
    if (!havePlant) CreatGround();                      // 7
    if (auto* ground = _ground.get(); ground && anim) { // 8
        // Watering happens only over plots, clearing only over wild tiles.
        if (ground->getComponent<Ground>())
            anim->SetBool("isWater", false);
        else
            anim->SetBool("isCreat", false);
    }
    if (!havePlant && plant.get()) plant.reset(); // 9
    if (!plant.get() && havePlant) havePlant = false;
    if (!in.held()) { // 10
        if (anim) anim->SetBool("isWater", false);
        stopCue(cue::Watering);
    }
}

void MouseCtrl::ParkHand() {
    if (!isMobile) return;
    isFollow = false;
    gameObject().setPosition(kParkPosition);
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
    if (other.tag != "ground" || havePlant || plant.get()) return;
    if (auto* label = creatPriceUI.get()) {
        label->setActive(true);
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
    bool counts = isOnGround && input().held() && !(anim && anim->GetBool("isWater")) && !plant.get();
    engine::GameObject* bar = ProgressBar.get();
    if (!counts) {
        isError = false;
        if (isPlay) {
            isPlay = false;
            stopCue(cue::Clearing);
        }
        if (anim) anim->SetBool("isCreat", false);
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
                coin -= creatPrice;
                creatPrice = std::min(creatPrice + 5, kMaxCreatPrice);
                HideBar();
                tile->CreatNewGround();
            }
        } else if (!isError) {
            Error();
        }
    }
    if (bar && bar->activeSelf()) setBarFill(bar, _creatGroundTimer / creatGroundTimer);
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
    if (auto* sprite = gameObject().getComponent<engine::Sprite>()) sprite->visible = !isMobile;
    engine::Vec3 p = input().pointerWorld;
    gameObject().setPosition({p.x, p.y, 0});
}

} // namespace game

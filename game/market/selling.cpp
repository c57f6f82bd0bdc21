#include "game/market/selling.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/particle_emitter.h"
#include "engine/tween/tween.h"
#include "engine/ui/press_router.h"
#include "engine/ui/text.h"

#include "game/abilities/burst.h"
#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/flash.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/seed.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/stats/match_stats.h"

#include <cmath>

namespace game {

namespace {

int currentSeason() {
    auto* calendar = SeasonCtrl::Instance();
    return calendar ? calendar->season : 0;
}

engine::Text* textIn(engine::GameObject* o) {
    return o ? o->getComponentInChildren<engine::Text>() : nullptr;
}

// The wheat's sale boost: a little more fire rate and damage, and the boost effect.
void wheatBoost(engine::GameObject* crop) {
    Plant* p = crop ? crop->getComponent<Plant>() : nullptr;
    if (!p) return;
    if (auto* turret = crop->getComponent<Shoot>()) {
        turret->extraShootCD += kinds::kWheatBoost;
        turret->extraDamage += kinds::kWheatBoost;
    }
    p->AddAbblity(0);
}

void potatoEffect(int level, const std::vector<engine::Ref<>>& registry) {
    // Its own list of the crops standing now: a heal may change the registry as it walks.
    const std::vector<engine::Ref<>> crops = registry; // NOLINT(performance-unnecessary-copy-initialization)
    for (auto& ref : crops) {
        engine::GameObject* crop = ref.get();
        Plant* p = crop ? crop->getComponent<Plant>() : nullptr;
        if (!p) continue;
        if (level == 1) {
            p->AddHealth(kinds::kPotatoSmallHeal, 0);
        } else if (level == 2 || level == 3) {
            p->AddHealth(p->fullHealth, 0);
            auto* turret = crop->getComponent<Shoot>();
            if (level == 3 && turret) {
                turret->shootCD += kinds::kPotatoShootCD;
                turret->extraDamage += kinds::kPotatoDamage;
                p->AddAbblity(0.8f);
            }
        }
    }
}

} // namespace

int Selling::saleValue(int price, int season) {
    return static_cast<int>(std::trunc(static_cast<float>(price + season) * 0.5f));
}

void Selling::validate(engine::Validator& v) const {
    v.requireChild<engine::Text>(gameObject(), 0);
    v.requireChild<engine::ParticleEmitter>(gameObject(), 1);
    if (engine::GameObject* label = coinText.get())
        v.field("coinText")
            .require(label->getComponent<engine::Text>() != nullptr,
                     "expected the purse display (an object with a Text)");
}

void Selling::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    auto* hand = MouseCtrl::Instance();
    engine::GameObject* carried = hand ? hand->plant.get() : nullptr;
    if (!carried) return;
    canSell = true;
    _shop = carried;
    engine::GameObject* panel = gameObject().child(0);
    if (panel) panel->setActive(true);
    auto* crop = carried->getComponent<Plant>();
    if (!crop) {
        // A seed has no value yet: the panel says so instead of a price.
        if (auto* text = textIn(panel)) text->text = "×";
        return;
    }
    if (auto* text = textIn(panel))
        text->text = "+" + std::to_string(saleValue(crop->price, currentSeason()));
    crop->issell = true;
    setFlash(*carried, kHoverFlash);
}

void Selling::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    engine::GameObject* shop = _shop.get();
    if (!shop) return;
    canSell = false;
    if (auto* crop = shop->getComponent<Plant>()) crop->issell = false;
    _shop.reset();
    if (auto* panel = gameObject().child(0)) panel->setActive(false);
    if (auto* hand = MouseCtrl::Instance())
        if (auto* carried = hand->plant.get()) setFlash(*carried, 0);
    setFlash(gameObject(), 0);
}

void Selling::Update() {
    auto* hand = MouseCtrl::Instance();
    if (!hand) return;
    if (auto* text = coinText.get() ? coinText.get()->getComponent<engine::Text>() : nullptr)
        text->text = std::to_string(hand->coin);
    const auto& in = engine::worldInput();
    bool sellInput = hand->isMobile ? in.released() : in.pressed();
    engine::GameObject* shop = _shop.get();
    if (!canSell || !sellInput || !shop || isSell || shop->getComponent<Seed>()) return;
    // Only a crop the hand still carries is sold, once: a crop set down or given back in the
    // meantime stays on the field.
    if (hand->plant.get() != shop || !shop->getComponent<Plant>()) return;
    sell(*shop);
}

void Selling::sell(engine::GameObject& crop) {
    auto* hand = MouseCtrl::Instance();
    auto* p = crop.getComponent<Plant>();
    int season = currentSeason();
    p->issell = true;
    cooldown();
    const int value = saleValue(p->price, season);
    hand->coin = engine::saturatingAdd(hand->coin, value);
    MatchStats::earned(value);
    hand->PutDown(crop);
    if (auto* panel = gameObject().child(0)) panel->setActive(false);
    playCue(cue::Sold);
    if (auto* fx = gameObject().child(1))
        if (auto* burst = fx->getComponent<engine::ParticleEmitter>()) {
            burst->emissionRate = static_cast<float>(2 * (p->price + season));
            game::burst(*burst);
        }
    engine::tween::fadeSprite(crop, 0, 0.2f);
    auto* registry = PlantCtrl::Instance();
    if (registry) registry->removeCrop(crop);
    scene().remove(&crop);
    _shop.reset();
    if (!registry) return;
    // The sold crop has left the registry, so a sold corn pays no bonus for itself.
    if (crop.getComponent<Potato>()) potatoEffect(p->level, registry->plantPool);
    auto crops = registry->plantPool;
    for (auto& ref : crops) {
        engine::GameObject* corn = ref.get();
        Plant* cp = corn && corn->getComponent<Corn>() ? corn->getComponent<Plant>() : nullptr;
        if (!cp || cp->level < 1 || cp->level > 3) continue;
        hand->coin = engine::saturatingAdd(hand->coin, kinds::kCornCoins[cp->level - 1]);
        MatchStats::earned(kinds::kCornCoins[cp->level - 1]);
        if (auto* fx = corn->child(2))
            if (auto* e = fx->getComponent<engine::ParticleEmitter>()) {
                e->emissionRate = kinds::kCornBurst[cp->level - 1];
                burst(*e);
            }
    }
    for (auto& ref : crops) {
        engine::GameObject* o = ref.get();
        Wheat* wheat = o ? o->getComponent<Wheat>() : nullptr;
        Plant* wp = wheat ? o->getComponent<Plant>() : nullptr;
        if (!wp) continue;
        if (wp->level == 1 || wp->level == 2) wheatBoost(o);
        if (wp->level == 2) {
            auto near = wheat->NearPlant;
            for (auto& n : near)
                wheatBoost(n.get());
        }
        if (wp->level == 3) {
            auto all = registry->plantPool;
            for (auto& n : all)
                wheatBoost(n.get());
        }
    }
}

engine::Sequence Selling::cooldown() {
    isSell = true;
    co_await engine::seconds(kCooldown);
    isSell = false;
}

} // namespace game

/*
 * Turns a crop carried into the stall into coins and runs the effects that a sale sets off.
 * Entering the trigger records the carried object in _shop and sets canSell; Update then waits for
 * a granted sell action and asks armedWith before it calls sell. A sale pays the purse, takes the
 * crop from the hand, the registry and the scene, and then walks the remaining crops for corn
 * income and wheat boosts. isSell holds off further sales until the cooldown sequence has run.
 */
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
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/part.h"
#include "game/match/match.h"
#include "game/stats/match_stats.h"

#include <cmath>

namespace game {

namespace {

// Without a calendar the season counts as 0, so prices get no season bonus.
int currentSeason() {
    auto* calendar = service<SeasonCtrl>();
    return calendar ? calendar->season : 0;
}

engine::Text* textIn(engine::GameObject* o) {
    return o ? o->getComponentInChildren<engine::Text>() : nullptr;
}

// The wheat's sale boost: a little more fire rate and damage, and the boost effect.
void wheatBoost(engine::GameObject* crop) {
    // Null and objects without a Plant are accepted, because callers pass on references whose crop
    // may be gone. The boosts add up: a crop reached by two wheats gets both.
    Plant* p = crop ? crop->getComponent<Plant>() : nullptr;
    if (!p) return;
    if (auto* turret = crop->getComponent<Shoot>()) {
        turret->extraShootCD += kinds::kWheatBoost;
        turret->extraDamage += kinds::kWheatBoost;
    }
    p->AddAbility(0);
}

// The level is that of the sold potato. Level 1 gives a fixed small heal, level 2 heals each crop
// by its own fullHealth, and level 3 does the same and also strengthens the crops that have a
// Shoot.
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
                p->AddAbility(0.8f);
            }
        }
    }
}

} // namespace

// Price 7 in season 2 gives 9 x 0.5 = 4.5, paid as 4. The panel and the sale both use this, so the
// price shown is the price paid unless the season turns in between.
int Selling::saleValue(int price, int season) {
    return static_cast<int>(std::trunc(static_cast<float>(price + season) * 0.5f));
}

void Selling::validate(engine::Validator& v) const {
    requirePart<engine::Text>(v, "pricePanel", pricePanel, gameObject(), 0);
    requirePart<engine::ParticleEmitter>(v, "coinBurst", coinBurst, gameObject(), 1);
    if (engine::GameObject* label = coinText.get())
        v.field("coinText")
            .require(label->getComponent<engine::Text>() != nullptr,
                     "expected the purse display (an object with a Text)");
}

void Selling::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    auto* hand = service<Hand>();
    engine::GameObject* carried = hand ? hand->plant.get() : nullptr;
    if (!carried) return;
    // Set for whatever is carried, seeds too; armedWith decides what can really be sold.
    canSell = true;
    _shop = carried;
    engine::GameObject* panel = partOf(pricePanel, gameObject(), 0);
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
    // After a sale _shop is already empty and the panel closed, so the exit has nothing left to
    // undo.
    if (!shop) return;
    canSell = false;
    // The flag comes off the crop recorded on entry, while the flash below comes off whatever the
    // hand holds now; the two may differ.
    if (auto* crop = shop->getComponent<Plant>()) crop->issell = false;
    _shop.reset();
    if (auto* panel = partOf(pricePanel, gameObject(), 0)) panel->setActive(false);
    if (auto* hand = service<Hand>())
        if (auto* carried = hand->plant.get()) setFlash(*carried, 0);
    setFlash(gameObject(), 0);
}

void Selling::Update() {
    auto* hand = service<Hand>();
    auto* purse = service<Purse>();
    if (!hand || !purse) return;
    // Written before the sale below, so the coins of a sale show at the next Update.
    if (auto* text = coinText.get() ? coinText.get()->getComponent<engine::Text>() : nullptr)
        text->text = std::to_string(purse->coin);
    auto* actions = service<HandActions>();
    engine::GameObject* shop = _shop.get();
    if (!actions || !shop || !actions->granted(hand::Action::Sell, gameObject())) return;
    // Only a crop the hand still carries is sold, once: a crop set down or given back in the
    // meantime stays on the field.
    if (hand->plant.get() != shop || !armedWith(*shop)) return;
    sell(*shop);
}

// canSell and _shop tie the answer to the object that came in, isSell refuses during the cooldown,
// and the component checks turn away anything without a Plant or still carrying a Seed.
bool Selling::armedWith(const engine::GameObject& carried) const {
    return canSell && !isSell && _shop.get() == &carried && carried.getComponent<Plant>() &&
           !carried.getComponent<Seed>();
}

// Call only once armedWith has agreed and a hand and a purse are known to exist, as Update does:
// all three are used here without a null check.
void Selling::sell(engine::GameObject& crop) {
    auto* hand = service<Hand>();
    auto* purse = service<Purse>();
    auto* p = crop.getComponent<Plant>();
    int season = currentSeason();
    p->issell = true;
    cooldown();
    const int value = saleValue(p->price, season);
    purse->earn(value, Purse::Reason::Sale);
    hand->PutDown(crop);
    if (auto* panel = partOf(pricePanel, gameObject(), 0)) panel->setActive(false);
    playCue(cue::Sold);
    if (auto* fx = partOf(coinBurst, gameObject(), 1))
        if (auto* burst = fx->getComponent<engine::ParticleEmitter>()) {
            // The rate is set before the burst starts and grows with the crop's worth: price 7 in
            // season 2 gives 2 x 9 = 18.
            burst->emissionRate = static_cast<float>(2 * (p->price + season));
            game::burst(*burst);
        }
    engine::tween::fadeSprite(crop, 0, 0.2f);
    auto* registry = service<PlantCtrl>();
    if (registry) registry->removeCrop(crop);
    scene().remove(&crop);
    _shop.reset();
    // Without a registry the sale itself is complete, but no potato, corn or wheat effect follows.
    if (!registry) return;
    // The sold crop has left the registry, so a sold corn pays no bonus for itself.
    if (crop.getComponent<Potato>()) potatoEffect(p->level, registry->crops);
    // A copy, so an effect that changes the registry cannot upset the two walks below.
    auto crops = registry->crops;
    for (auto& ref : crops) {
        engine::GameObject* corn = ref.get();
        Plant* cp = corn && corn->getComponent<Corn>() ? corn->getComponent<Plant>() : nullptr;
        // Levels 1 to 3 become table indices 0 to 2; this check keeps any other level from reading
        // outside the tables.
        if (!cp || cp->level < 1 || cp->level > 3) continue;
        purse->earn(kinds::kCornCoins[cp->level - 1], Purse::Reason::CornBonus);
        if (auto* fx = cp->incomeBurstObject())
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
        // Level 1 boosts only the wheat itself, level 2 the wheat and its NearPlant entries. Level
        // 3 walks the whole registry, where this wheat was found, so it gets no separate boost.
        if (wp->level == 1 || wp->level == 2) wheatBoost(o);
        if (wp->level == 2) {
            auto near = wheat->NearPlant;
            for (auto& n : near)
                wheatBoost(n.get());
        }
        if (wp->level == 3) {
            auto all = registry->crops;
            for (auto& n : all)
                wheatBoost(n.get());
        }
    }
}

// sell starts this without waiting for it, so the rest of the sale runs on while isSell keeps
// armedWith false.
engine::Sequence Selling::cooldown() {
    isSell = true;
    co_await engine::seconds(kCooldown);
    isSell = false;
}

} // namespace game

/*
 * Runs a shop card from pricing to sale and refund. Awake sets the price; trigger contacts open
 * and close the hover, and Update asks HandActions whether the hand's input counts as a purchase
 * of this card. Buy charges the purse, sets isGet and gives a new seed to the hand, with the card
 * as its origin; TakeBack undoes that. isShown, isMouseOn and isGet, together with an empty hand,
 * decide whether Buy may go ahead.
 */
#include "game/market/move_obj.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

#include "game/combat/attack_sense.h"
#include "game/crops/plant.h"
#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/part.h"
#include "game/market/price.h"
#include "game/match/match.h"
#include "game/stats/match_stats.h"

namespace game {

// Follows seed template, Seed, crop template and Plant in turn; a gap anywhere in that chain gives
// 0 rather than a null access.
int MoveObj::basePrice(const engine::TemplateRef& seedTemplate) {
    const engine::GameObject* seed = seedTemplate.get();
    const Seed* s = seed ? seed->getComponent<Seed>() : nullptr;
    const engine::GameObject* crop = s ? s->plant.get() : nullptr;
    const Plant* p = crop ? crop->getComponent<Plant>() : nullptr;
    return p ? p->price : 0;
}

void MoveObj::validate(engine::Validator& v) const {
    requirePart<engine::Text>(v, "priceLabel", priceLabel, gameObject(), 2);
    v.require(static_cast<bool>(obj), "a shop card needs \"obj\", the seed template it sells");
    const engine::GameObject* seed = obj.get();
    v.field("obj").require(seed && seed->getComponent<Seed>(),
                           "expected a seed template (one with a Seed), got \"" + obj.name() + "\"");
}

engine::GameObject* MoveObj::priceLabelObject() const {
    return partOf(priceLabel, gameObject(), 2);
}

// Priced once, not in Update: PlantChoose halves the price of a sale card after dealing it, and
// pricing again would undo that. Without a calendar, season and year count as 0, which leaves the
// base price.
void MoveObj::Awake() {
    auto* calendar = service<SeasonCtrl>();
    price = seasonalPrice(basePrice(obj), calendar ? calendar->season : 0, calendar ? calendar->year : 0);
}

void MoveObj::Update() {
    if (auto* label = priceLabelObject())
        if (auto* text = label->getComponent<engine::Text>()) text->text = std::to_string(price);
    auto* hand = service<Hand>();
    if (!hand) return;
    auto* actions = service<HandActions>();
    if (actions && actions->granted(hand::Action::Buy, gameObject())) Buy();
    if (isMouseOn && actions && actions->staying(hand::Under::Card) == hand::Action::Park) {
        hand->ParkHand();
        leave();
    }
}

void MoveObj::OnDestroy() {
    if (auto* panel = _plantEffect.get()) scene().remove(panel);
}

void MoveObj::leave() {
    if (auto* panel = _plantEffect.get()) scene().remove(panel);
    _plantEffect.reset();
    engine::tween::scale(gameObject(), 1, 0.35f);
    isMouseOn = false;
}

void MoveObj::conceal() {
    isShown = false;
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setEnabled(false);
    // Ends an open hover at once, so no panel or enlarged card outlasts the offer.
    if (isMouseOn || _plantEffect.get()) leave();
}

void MoveObj::show() {
    isShown = true;
    if (isGet) return;
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setEnabled(true);
}

void MoveObj::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    FollowMouse* fromAnother = seedFromAnotherCard();
    auto* actions = service<HandActions>();
    const hand::Action arrival =
        actions ? actions->arriving(fromAnother ? hand::Under::OtherCard : hand::Under::Card)
                : hand::Action::Hover;
    if (arrival == hand::Action::None) return; // a hand that no finger leads starts no hover
    // A second contact with no exit in between would otherwise leave the earlier panel in the
    // scene with nothing pointing to it.
    if (auto* old = _plantEffect.get()) scene().remove(old);
    _plantEffect = engine::instantiate(scene(), plantEffect, scene().find("Canvas"));
    playCue(cue::Hover);
    engine::tween::scale(gameObject(), 1.1f, 0.35f);
    isMouseOn = true;
    if (arrival == hand::Action::GiveBack) fromAnother->Cancel();
}

FollowMouse* MoveObj::seedFromAnotherCard() const {
    auto* hand = service<Hand>();
    auto* carried = hand ? hand->plant.get() : nullptr;
    auto* seed = carried ? carried->getComponent<Seed>() : nullptr;
    auto* follow = carried ? carried->getComponent<FollowMouse>() : nullptr;
    // All must hold: an unsown seed, a follower, and a source card that still exists and is not
    // this one. A seed from this very card gives null, so coming back to it counts as an ordinary
    // arrival.
    if (seed && follow && follow->card.get() && follow->card.get() != &gameObject() && !seed->isplant)
        return follow;
    return nullptr;
}

void MoveObj::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    // The hover ends with the contact, also for a card without a hover panel.
    if (isMouseOn || _plantEffect.get()) leave();
}

void MoveObj::Buy() {
    auto* hand = service<Hand>();
    auto* purse = service<Purse>();
    // Checked here even after a granted action, since Buy is public. isGet stops a second sale of
    // the same card, and hand->empty() keeps a purchase from starting while something is carried.
    if (!hand || !purse || !isShown || !isMouseOn || isGet || !hand->empty()) return;
    if (!purse->canPay(price)) {
        playCue(cue::Refused);
        refusalShake();
        refusalFlash(priceLabelObject());
        return;
    }
    purse->spend(price, Purse::Reason::Purchase, MatchStats::kindName(obj.name()));
    playCue(cue::PickUp);
    isGet = true;
    _obj = engine::instantiate(scene(), obj, gameObject().position());
    if (auto* seed = _obj.get()) {
        // A seed without FollowMouse still costs the price; it stays at the card.
        if (auto* follow = seed->getComponent<FollowMouse>()) follow->card = &gameObject();
        hand->PickUp(*seed, &gameObject());
    }
}

// Refunds the current price, which is what was paid: a sale discount is applied while the card is
// concealed, before Buy can succeed.
bool MoveObj::TakeBack(engine::GameObject& carried) {
    if (auto* purse = service<Purse>())
        purse->earn(price, Purse::Reason::Refund, MatchStats::kindName(obj.name()));
    isGet = false;
    scene().remove(&carried);
    return true;
}

} // namespace game

#include "game/market/plant_choose.h"

#include "engine/content/instantiate.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/text.h"

#include "game/combat/attack_sense.h"
#include "game/crops/plant_ctrl.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/price_cue.h"
#include "game/market/move_obj.h"
#include "game/market/refresh.h"
#include "game/match/match.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kRevealTime = 0.6f;
constexpr float kRevealGap = 0.25f; // real seconds between two cards of a deal
constexpr float kRevealRise = 0.5f;

PriceState priceState(bool canPay, bool onSale) {
    return !canPay ? PriceState::CannotPay : onSale ? PriceState::OnSale : PriceState::Plain;
}

engine::Text* priceText(engine::GameObject& card) {
    auto* offer = card.getComponent<MoveObj>();
    engine::GameObject* label = offer ? offer->priceLabelObject() : nullptr; // every dealt card is a MoveObj
    return label ? label->getComponent<engine::Text>() : nullptr;
}
} // namespace

engine::Color PlantChoose::priceColor(PriceState state) {
    return state == PriceState::CannotPay ? kCannotPay : state == PriceState::OnSale ? kOnSale : kPlain;
}

void PlantChoose::validate(engine::Validator& v) const {
    v.range("reFreshPrice", reFreshPrice, 0, v.kMostAmount);
}

void PlantChoose::Awake() {
    // The row deals from the registry's own catalogue, so content edits to it show up here.
    if (auto* registry = service<PlantCtrl>()) buildList = registry->card;
    fill();
}

engine::Sequence PlantChoose::fill() {
    isCheck = true;
    for (std::size_t i = gameObject().childCount(); i-- > 0;)
        scene().remove(gameObject().child(i));
    // Removals take effect at a frame's end: a refresh asked between frames waits one more.
    do
        co_await engine::nextFrame();
    while (gameObject().childCount() > 0);

    // Four different entries; a catalogue shorter than that is refused when the content loads.
    std::vector<int> drawn;
    int count = static_cast<int>(buildList.size());
    if (isFirst && firstCard)
        for (int i = 0; i < count; ++i)
            if (buildList[static_cast<std::size_t>(i)].get() == firstCard.get()) {
                drawn.push_back(i);
                deal(i, 0);
                break;
            }
    while (static_cast<int>(gameObject().childCount()) < kCards && static_cast<int>(drawn.size()) < count) {
        int index = runtime().random().range(0, count);
        if (std::find(drawn.begin(), drawn.end(), index) != drawn.end()) continue;
        drawn.push_back(index);
        deal(index, static_cast<int>(drawn.size()) - 1);
    }

    if (isFirst) {
        isFirst = false;
        // Shown at once: the opening row is there from the first frame drawn.
        for (std::size_t i = 0; i < kCards; ++i)
            if (auto* card = gameObject().child(i))
                if (auto* group = card->getComponent<engine::Group>()) group->alpha = 1;
        isCheck = false;
        co_return;
    }
    // A card waiting for its reveal is not there for the player, so the hand cannot take it
    // either; were it bought and sown first, the reveal would fade the spent card back in.
    for (auto* card : gameObject().children())
        if (auto* offer = card->getComponent<MoveObj>()) offer->conceal();
    co_await engine::nextFrame(); // the new cards price themselves when they are created
    for (std::size_t i = 0; i < kCards; ++i) {
        engine::GameObject* card = gameObject().child(i);
        if (!card) continue;
        engine::TweenHandle fade = engine::tween::fadeGroup(*card, 1, kRevealTime).realTime();
        engine::tween::moveY(*card, card->position().y - kRevealRise, kRevealTime).from().realTime();
        playCue(cue::CardReveal);
        auto* offer = card->getComponent<MoveObj>();
        auto* calendar = service<SeasonCtrl>();
        if (offer && calendar && calendar->seasonNum == 0 && runtime().random().range(0, 4) == 0) {
            offer->price = static_cast<int>(std::trunc(static_cast<float>(offer->price) * 0.5f));
            offer->isOnsale = true;
            if (auto* text = priceText(*card)) text->color = kOnSale;
            if (auto* label = offer->priceLabelObject()) showPriceCue(*label, PriceState::OnSale);
        }
        if (offer) showOnceIn(*card, fade);
        co_await engine::realSeconds(kRevealGap);
    }
    isCheck = false;
}

engine::Sequence PlantChoose::showOnceIn(engine::GameObject& card, engine::TweenHandle fade) {
    engine::Ref<> shown = &card;
    co_await fade;
    if (auto* o = shown.get())
        if (auto* offer = o->getComponent<MoveObj>()) offer->show();
}

void PlantChoose::deal(int index, int slot) {
    // The spacing is the row's own, so a row grown by the UI scale spreads its cards as wide.
    float grown = std::abs(gameObject().lossyScale().x);
    engine::Vec3 at = gameObject().position() + cardSpacing * (grown * static_cast<float>(slot));
    engine::instantiate(scene(), buildList[static_cast<std::size_t>(index)], at, &gameObject());
}

void PlantChoose::Update() {
    auto* purse = service<Purse>();
    if (!purse) return;
    for (auto* card : gameObject().children()) {
        auto* offer = card->getComponent<MoveObj>();
        auto* text = priceText(*card);
        if (!offer || !text) continue;
        text->color = !purse->canPay(offer->price) ? kCannotPay : offer->isOnsale ? kOnSale : kPlain;
        showPriceCue(*offer->priceLabelObject(), priceState(purse->canPay(offer->price), offer->isOnsale));
    }
}

void PlantChoose::Refresh() {
    if (isCheck) return;
    auto* purse = service<Purse>();
    if (!purse) return;
    if (!purse->canPay(reFreshPrice)) {
        playCue(cue::Refused);
        refusalShake();
        for (auto* button : scene().findObjectsOfType<game::Refresh>())
            if (button->plantShop.get() == &gameObject()) refusalFlash(button->priceLabelObject());
        return;
    }
    playCue(cue::Refresh);
    purse->spend(reFreshPrice, Purse::Reason::ShopRefresh);
    fill();
    if (reFreshPrice < kMaxRefreshPrice) ++reFreshPrice;
}

} // namespace game

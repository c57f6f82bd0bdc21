/*
 * Drives two HUD buttons that answer the hand: one prints the shop row's refresh price every frame
 * and colours it by what the purse can pay, the other slides two panels past each other. Both
 * react to trigger contacts tagged "mouse" and grow or shrink by tweens, with sizes taken relative
 * to the interface scale. The press animations are sequences that start a tween, wait out its
 * length and carry on. The price is read from the PlantChoose on plantShop and not kept here, so
 * the label follows the row.
 */
#include "game/market/refresh.h"

#include "engine/content/validator.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/flow/purse.h"
#include "game/frontend/music.h"
#include "game/frontend/part.h"
#include "game/frontend/price_cue.h"
#include "game/frontend/ui_scale.h"
#include "game/market/plant_choose.h"
#include "game/match/match.h"

#include <cmath>

namespace game {

namespace {
constexpr float kHoverScale = 1.2f;
// The size a button rests at: its interface size where it grows with it.
float restScale(const engine::GameObject& button) {
    // With a factor of 1.5 the hover size becomes 1.2 x 1.5 = 1.8; without a UiScale it is plain
    // 1.2.
    auto* grows = button.getComponent<UiScale>();
    return grows ? grows->factor() : 1.0f;
}
constexpr float kScaleTime = 0.35f;

// Null both for an empty reference and for an object without a PlantChoose, so one check covers
// the two.
PlantChoose* rowOf(const engine::Ref<>& shop) {
    engine::GameObject* o = shop.get();
    return o ? o->getComponent<PlantChoose>() : nullptr;
}
} // namespace

engine::GameObject* Refresh::priceLabelObject() const {
    return partOf(priceLabel, gameObject(), 0);
}

engine::Text* Refresh::label() const {
    engine::GameObject* c = priceLabelObject();
    return c ? c->getComponent<engine::Text>() : nullptr;
}

void Refresh::validate(engine::Validator& v) const {
    requirePart<engine::Text>(v, "priceLabel", priceLabel, gameObject(), 0);
    // An unset plantShop passes; only an object of the wrong sort is reported.
    if (engine::GameObject* shop = plantShop.get())
        v.field("plantShop")
            .require(shop->getComponent<PlantChoose>() != nullptr,
                     "expected the shop row (an object with a PlantChoose)");
}

void Refresh::Update() {
    // The price shows all the time, red while the purse cannot pay it, so a player sees what
    // a new row costs before reaching for the button.
    if (auto* c = priceLabelObject(); c && !c->activeSelf()) c->setActive(true);
    auto* row = rowOf(plantShop);
    auto* text = label();
    if (!row || !text) return;
    text->text = "-" + std::to_string(row->reFreshPrice);
    // Without a purse the number is still written and the colour stays as it was.
    if (auto* purse = service<Purse>()) {
        text->color =
            !purse->canPay(row->reFreshPrice) ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
        // The object cannot be null here, since text was found on it.
        showPriceCue(*priceLabelObject(),
                     purse->canPay(row->reFreshPrice) ? PriceState::Plain : PriceState::CannotPay);
    }
}

void Refresh::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    engine::tween::scale(gameObject(), kHoverScale * restScale(gameObject()), kScaleTime);
}

void Refresh::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    engine::tween::scale(gameObject(), restScale(gameObject()), kScaleTime);
}

engine::Sequence Refresh::scaleChange() {
    engine::tween::scale(gameObject(), 1.1f * restScale(gameObject()), 0.25f);
    co_await engine::seconds(0.25f);
    engine::tween::scale(gameObject(), kHoverScale * restScale(gameObject()), 0.25f);
}

void ShowPlant::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag == "mouse")
        engine::tween::scale(gameObject(), kHoverScale * restScale(gameObject()), kScaleTime);
}

void ShowPlant::OnTriggerExit(engine::GameObject& other) {
    if (other.tag == "mouse") engine::tween::scale(gameObject(), restScale(gameObject()), kScaleTime);
}

engine::Sequence ShowPlant::changePos() {
    // The targets below are reckoned from the present positions, so a slide begun halfway through
    // another would leave the panels off their places.
    if (isChange) co_return;
    playCue(cue::Refresh);
    isChange = true;
    engine::GameObject* from = (isShow ? change1 : change2).get();
    auto* picture = from ? from->getComponent<engine::Image>() : nullptr;
    if (auto* own = gameObject().getComponent<engine::Image>(); own && picture) own->sprite = picture->sprite;
    // A panel grown by the UI scale slides as much farther out of sight.
    float dir = isShow ? -1.0f : 1.0f;
    // With isShow true, dir is -1: at a scale of 1.5 the y of plantUI falls by 2 x 1.5 = 3 and
    // that of progressUI rises by 3, and the next press reverses both. The absolute value keeps a
    // panel with a negative scale moving the right way.
    if (auto* a = plantUI.get())
        engine::tween::moveY(*a, a->position().y + dir * kSlide * std::abs(a->lossyScale().y), kSlideTime);
    if (auto* b = progressUI.get())
        engine::tween::moveY(*b, b->position().y - dir * kSlide * std::abs(b->lossyScale().y), kSlideTime);
    co_await engine::seconds(kSlideTime);
    // Flipped only after the slide, so showing() gives the old state until then.
    isShow = !isShow;
    isChange = false;
}

} // namespace game

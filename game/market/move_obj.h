// A shop card: prices itself from its seed's crop, the season and the year, shows a hover
// panel while the hand is over it, and sells one copy of its seed on the buy input. A card
// the shop row is still revealing is hidden: the hand neither hovers nor buys it until the
// row shows it.
#pragma once

#include "engine/content/fields.h"

#include "game/flow/carry_origin.h"

namespace game {

class FollowMouse;

class MoveObj : public engine::Component, public CarryOrigin {
    ENGINE_COMPONENT(MoveObj)
public:
    engine::TemplateRef obj;
    engine::TemplateRef plantEffect;
    bool isGet = false;
    int price = 0;
    bool isOnsale = false;
    engine::Ref<> priceLabel; // shows the price (child 2 where content names none)
    bool isShown = true;      // drawn in full and open to the hand (false while being revealed)

    void Awake() override;
    void Update() override;
    // A card dealt away by a refresh takes its hover panel with it.
    void OnDestroy() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    void validate(engine::Validator& v) const override;
    void Buy();
    // The label that shows the price.
    engine::GameObject* priceLabelObject() const;
    // On offer to the hand over it: shown, hovered and not bought.
    bool offered() const { return isShown && isMouseOn && !isGet; }
    // Hides the card from the hand while the row reveals it: its collider goes off, so it
    // can be neither hovered nor bought.
    void conceal();
    // The reveal is over: the card takes the hand again (a spent card stays closed).
    void show();
    // A cancelled purchase: refunds the price paid and removes the seed; the card can be
    // bought again.
    bool TakeBack(engine::GameObject& carried) override;

    // The template price of the crop a seed template grows into (0 when there is none).
    static int basePrice(const engine::TemplateRef& seedTemplate);

    void fields(engine::Fields& f) override {
        f("obj", obj)("plantEffect", plantEffect)("_plantEffect", _plantEffect)("isMouseOn",
                                                                                isMouseOn)("isGet", isGet)(
            "price", price)("isOnsale", isOnsale)("_obj", _obj)("priceLabel", priceLabel)("isShown", isShown);
    }

private:
    // The carried seed's follower when the seed was bought from another card and not sown.
    FollowMouse* seedFromAnotherCard() const;
    void leave();
    engine::Ref<> _plantEffect;
    bool isMouseOn = false;
    engine::Ref<> _obj;
};

} // namespace game

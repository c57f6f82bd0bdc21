// The shop row: four different cards dealt at random from the registry's catalogue. A paid
// refresh deals four new ones, revealed one by one; in spring some come on sale. A card takes
// the hand only once its reveal has ended. Each card's price shows red while the purse cannot
// pay it, green while it is on sale, and the marks that say the same by shape
// (game/frontend/price_cue.h).
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/tween/tween.h"

#include "game/frontend/price_cue.h"

namespace game {

class PlantChoose : public engine::Component {
    ENGINE_COMPONENT(PlantChoose)
public:
    // The colours of a card's price: red when the purse cannot pay it, green when it is
    // discounted, black otherwise. Deep shades, so each stands out 4.5:1 from the card's
    // yellow price plate.
    static constexpr engine::Color kCannotPay{0.62f, 0.05f, 0.05f, 1};
    static constexpr engine::Color kOnSale{0.1f, 0.36f, 0.06f, 1};
    static constexpr engine::Color kPlain{0, 0, 0, 1};

    int reFreshPrice = 5;
    std::vector<engine::TemplateRef> buildList;
    // Where card i stands: the row's position plus i times this (the cards are dealt at the
    // row's position and then laid out).
    engine::Vec3 cardSpacing{1.6f, 0, 0};
    // The opening row always holds this card first (when set and in the catalogue), so the
    // starting purse can pay for a seed after the first clearing; its other three are drawn.
    engine::TemplateRef firstCard;

    static constexpr int kCards = 4;
    static constexpr int kMaxRefreshPrice = 30;

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;
    // A paid re-draw of the four offers; ignored while a deal is being revealed.
    void Refresh();

    bool filling() const { return isCheck; }

    // A card price's ordinary colour in each state.
    static engine::Color priceColor(PriceState state);

    void fields(engine::Fields& f) override {
        f("reFreshPrice", reFreshPrice)("buildList", buildList)("cardSpacing", cardSpacing)(
            "firstCard", firstCard)("isCheck", isCheck)("isFirst", isFirst);
    }

private:
    engine::Sequence fill();
    // Opens a revealed card to the hand once its fade-in has ended.
    engine::Sequence showOnceIn(engine::GameObject& card, engine::TweenHandle fade);
    void deal(int index, int slot);
    bool isCheck = false;
    bool isFirst = true;
};

} // namespace game

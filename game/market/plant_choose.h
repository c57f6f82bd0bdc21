// The shop row: four different cards dealt at random from the registry's catalogue. A paid
// refresh deals four new ones, revealed one by one; in spring some come on sale. A card takes
// the hand only once its reveal has ended. Each card's price shows red while the purse cannot
// pay it, green while it is on sale.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/tween/tween.h"

namespace game {

class PlantChoose : public engine::Component {
    ENGINE_COMPONENT(PlantChoose)
public:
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

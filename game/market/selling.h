// The selling stall: the hand carries a grown crop in, the stall shows what it pays ("+N" on
// child 0), and the sale input sells it: the crop leaves the field, the purse gains half its
// value plus the season, coins burst from child 1, and potatoes, corn and wheat add their sale
// effects. The stall also writes the purse into coinText every frame.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class Selling : public engine::Component {
    ENGINE_COMPONENT(Selling)
public:
    engine::Ref<> coinText;
    engine::Ref<> pricePanel; // "+N" over the stall (child 0 where content names none)
    engine::Ref<> coinBurst;  // the coins of a sale (child 1 where content names none)

    static constexpr float kCooldown = 1;

    // What selling a crop of value `price` pays in `season`: trunc((price + season) x 0.5).
    static int saleValue(int price, int season);

    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    void validate(engine::Validator& v) const override;
    // The stall would buy `carried` now: the hand came in with this crop and no sale is
    // cooling down.
    bool armedWith(const engine::GameObject& carried) const;

    void fields(engine::Fields& f) override {
        f("coinText", coinText)("pricePanel", pricePanel)("coinBurst", coinBurst)("canSell", canSell)(
            "isSell", isSell)("_shop", _shop);
    }

private:
    void sell(engine::GameObject& crop);
    engine::Sequence cooldown();
    bool canSell = false;
    bool isSell = false;
    engine::Ref<> _shop;
};

} // namespace game

// The purse: the player's coins. earn and spend are its only writers, each with the reason,
// so the match statistics see every coin that comes and goes. On the hand in content.
#pragma once

#include "engine/content/fields.h"

#include <string>

namespace game {

class Purse : public engine::Component {
    ENGINE_COMPONENT(Purse)
public:
    int coin = 0;

    enum class Reason {
        Income,      // a new term's pay
        RiceIncome,  // rice crops at a new term
        Sale,        // a crop sold at the stall
        CornBonus,   // corn crops paying on a sale
        Refund,      // a cancelled purchase
        Clearing,    // a wild tile cleared
        Purchase,    // a seed bought (the statistics count it by kind)
        ShopRefresh, // a new shop row
    };

    // Coins at which the "shangye" achievement is requested.
    static constexpr int kRich = 300;

    bool canPay(int amount) const { return coin >= amount; }
    // `kind` names the crop kind of a purchase or a refund.
    void earn(int amount, Reason why, const std::string& kind = {});
    // Takes `amount`; callers check canPay first (the purse never goes below zero).
    void spend(int amount, Reason why, const std::string& kind = {});

    void Update() override;
    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override { f("coin", coin); }
};

} // namespace game

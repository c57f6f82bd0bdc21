#include "game/flow/purse.h"

#include "engine/content/validator.h"
#include "engine/core/math.h"

#include "game/achievements/steam_ctrl.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

void Purse::validate(engine::Validator& v) const {
    // The purse never starts below zero (it is never below zero in a match) nor near the
    // integer limit, which income and sales approach from there.
    v.range("coin", coin, 0, v.kMostAmount);
}

void Purse::earn(int amount, Reason why, const std::string& kind) {
    coin = engine::saturatingAdd(coin, amount);
    // A refund takes back a purchase: the statistics undo it by kind.
    publish(event::CoinsChanged{amount, why != Reason::Refund, kind});
}

void Purse::spend(int amount, Reason why, const std::string& kind) {
    coin -= amount;
    // A purchase is counted with its kind.
    publish(event::CoinsChanged{-amount, why != Reason::Purchase, kind});
}

void Purse::Update() {
    if (coin < kRich) return;
    if (auto* steam = service<SteamCtrl>(); steam && !steam->isRich) {
        steam->isRich = true;
        steam->UnlockAchievement("shangye");
    }
}

} // namespace game

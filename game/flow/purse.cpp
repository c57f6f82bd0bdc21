#include "game/flow/purse.h"

#include "game/achievements/steam_ctrl.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

void Purse::earn(int amount, Reason why, const std::string& kind) {
    coin += amount;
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

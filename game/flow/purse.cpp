#include "game/flow/purse.h"

#include "game/achievements/steam_ctrl.h"
#include "game/match/match.h"
#include "game/stats/match_stats.h"

namespace game {

void Purse::earn(int amount, Reason why) {
    coin += amount;
    // A refund takes back a purchase; the statistics undo it by kind where it happens.
    if (why != Reason::Refund) MatchStats::earned(amount);
}

void Purse::spend(int amount, Reason why) {
    coin -= amount;
    // A purchase is counted with its kind where it happens.
    if (why != Reason::Purchase) MatchStats::spent(amount);
}

void Purse::Update() {
    if (coin < kRich) return;
    if (auto* steam = service<SteamCtrl>(); steam && !steam->isRich) {
        steam->isRich = true;
        steam->UnlockAchievement("shangye");
    }
}

} // namespace game

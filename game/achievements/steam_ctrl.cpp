/*
 * Turns match events into achievement requests. subscribe registers one handler per event type;
 * each looks up the SteamCtrl, updates its counter or flag and calls UnlockAchievement when its
 * condition is met. That method passes the request on only while the platform is initialised.
 */
#include "game/achievements/steam_ctrl.h"

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"

#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

SteamCtrl* SteamCtrl::Instance() {
    return findService<SteamCtrl>();
}

void SteamCtrl::UnlockAchievement(const std::string& ID) {
    auto& platform = runtime().achievements();
    if (!platform.initialised()) {
        engine::log::info("连接失败");
        return;
    }
    platform.unlock(ID);
}

void SteamCtrl::subscribe() {
    // Each condition fires once a match: a flag set before the request, or a count that
    // equals its threshold once.
    Events<event::EnemyDied>::subscribe([](const event::EnemyDied& e) {
        // The component is looked up on each event instead of being captured, so a handler keeps
        // no pointer to it and does nothing when there is none.
        auto* steam = service<SteamCtrl>();
        if (!steam) return;
        if (!steam->isNianshou && e.boss) {
            steam->isNianshou = true;
            steam->UnlockAchievement("nianshou");
        }
        // A boss counts here as well, since the branch above doesn't return. The saturating add
        // keeps the count from wrapping round and reaching 1000 a second time.
        steam->killNum = engine::saturatingAdd(steam->killNum, 1);
        if (steam->killNum == kHuangzaiKills) steam->UnlockAchievement("huangzai");
    });
    Events<event::PlotMade>::subscribe([](const event::PlotMade&) {
        if (auto* steam = service<SteamCtrl>()) {
            steam->groundNum = engine::saturatingAdd(steam->groundNum, 1);
            if (steam->groundNum == kKaikenPlots) steam->UnlockAchievement("kaiken");
        }
    });
    Events<event::SeedSownFromCard>::subscribe([](const event::SeedSownFromCard&) {
        if (auto* steam = service<SteamCtrl>()) {
            steam->plantNum = engine::saturatingAdd(steam->plantNum, 1);
            if (steam->plantNum == kNongmangSowings) steam->UnlockAchievement("nongmang");
        }
    });
    Events<event::CropMade>::subscribe([](const event::CropMade& e) {
        if (e.level != 3) return;
        if (auto* steam = service<SteamCtrl>(); steam && !steam->isSanji) {
            steam->isSanji = true;
            steam->UnlockAchievement("sanji");
        }
    });
    Events<event::CropHealed>::subscribe([](const event::CropHealed& e) {
        if (auto* steam = service<SteamCtrl>()) {
            steam->AddHealthNum += e.amount;
            if (steam->AddHealthNum == kQiongjiangHealth) steam->UnlockAchievement("qiongjiang");
        }
    });
    Events<event::TermBegun>::subscribe([](const event::TermBegun& e) {
        if (e.year != kShiguangYear) return;
        // The year test passes for every term begun in year 5, so the flag is what limits this to
        // one request.
        if (auto* steam = service<SteamCtrl>(); steam && !steam->isTime) {
            steam->isTime = true;
            steam->UnlockAchievement("shiguang");
        }
    });
}

} // namespace game

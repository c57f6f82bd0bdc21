/*
 * Gives access to the scene's achievement tracker and forwards unlock requests; the connection is
 * checked on each call, and a dropped request isn't queued.
 */
#include "game/achievements/steam_ctrl.h"

#include "engine/core/instance.h"
#include "engine/platform/log.h"

namespace game {

engine::Ref<SteamCtrl> SteamCtrl::instance;

SteamCtrl* SteamCtrl::Instance() {
    return engine::sceneInstance(instance);
}

void SteamCtrl::UnlockAchievement(const std::string& ID) {
    auto& platform = runtime().achievements();
    if (!platform.initialised()) {
        engine::log::info("连接失败");
        return;
    }
    platform.unlock(ID);
}

} // namespace game

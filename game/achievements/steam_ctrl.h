// The achievement tracker of a match: the counters and once-only flags behind the eight
// achievements, and the one unlock request. The conditions follow the match's events
// (subscribe); the purse's own check calls UnlockAchievement itself.
#pragma once

#include "engine/content/fields.h"

namespace game {

class SteamCtrl : public engine::Component {
    ENGINE_COMPONENT(SteamCtrl)
public:
    static SteamCtrl* Instance();

    bool isSanji = false;
    bool isNianshou = false;
    bool isRich = false;
    bool isTime = false;
    int killNum = 0;
    int plantNum = 0;
    int groundNum = 0;
    float AddHealthNum = 0;

    // Without a platform connection the request is dropped after the log line "连接失败".
    void UnlockAchievement(const std::string& ID);

    // Subscribes the achievement conditions to the match's events.
    static void subscribe();

    static constexpr int kKaikenPlots = 28;
    static constexpr int kNongmangSowings = 30;
    static constexpr int kHuangzaiKills = 1000;
    static constexpr float kQiongjiangHealth = 150;
    static constexpr int kShiguangYear = 5;

    void fields(engine::Fields& f) override {
        f("isSanji", isSanji)("isNianshou", isNianshou)("isRich", isRich)("isTime", isTime)(
            "killNum", killNum)("plantNum", plantNum)("groundNum", groundNum)("AddHealthNum", AddHealthNum);
    }

private:
};

} // namespace game

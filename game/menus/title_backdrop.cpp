/*
 * Shows the season object that fits the date and drifts the clouds to the right. Awake() settles
 * the season once; Update() moves the clouds by unscaled time, so a time scale of 0 does not stop
 * them.
 */
#include "game/menus/title_backdrop.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace game {

int TitleBackdrop::seasonOf(int month, int day) {
    auto onOrAfter = [&](int m, int d) { return month > m || (month == m && day >= d); };
    // Winter spans the year's end, so it is tested first: 3 February gives 3, 4 February falls
    // through to 0.
    if (onOrAfter(11, 7) || !onOrAfter(2, 4)) return 3;
    if (onOrAfter(8, 7)) return 2;
    if (onOrAfter(5, 5)) return 1;
    return 0;
}

void TitleBackdrop::validate(engine::Validator& v) const {
    v.require(seasons.size() == 4, "\"seasons\" needs four objects, spring to winter");
    v.require(season >= -1 && season <= 3, "\"season\" must be -1 (today) or 0 to 3");
}

void TitleBackdrop::Awake() {
    if (season < 0) season = seasonOf(runtime().today().month, runtime().today().day);
    for (std::size_t i = 0; i < seasons.size(); ++i)
        if (auto* o = seasons[i].get()) o->setActive(static_cast<int>(i) == season);
}

void TitleBackdrop::Update() {
    float dt = time().unscaledDeltaTime;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        auto* cloud = clouds[i].get();
        if (!cloud) continue;
        engine::Vec3 p = cloud->localPosition;
        // Speed grows by 0.3 of the base per index: 0.25, 0.325, 0.4.
        p.x += cloudSpeed * (1 + 0.3f * static_cast<float>(i)) * dt;
        if (p.x > wrapX) p.x = -wrapX;
        cloud->localPosition = p;
    }
}

} // namespace game

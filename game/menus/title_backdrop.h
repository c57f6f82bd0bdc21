// The title screen's living field: the season of today's date (by the solar terms: spring
// from the Start of Spring around 4 February, summer from 5 May, autumn from 7 August,
// winter from 7 November), and clouds drifting across.
#pragma once

#include "engine/content/fields.h"

namespace game {

class TitleBackdrop : public engine::Component {
    ENGINE_COMPONENT(TitleBackdrop)
public:
    std::vector<engine::Ref<>> seasons; // spring to winter; only today's stays active
    int season = -1;                    // -1: by the run's today (Runtime::today)
    std::vector<engine::Ref<>> clouds;
    float cloudSpeed = 0.25f; // world units a second, the first cloud; later ones a little faster
    float wrapX = 11.5f;      // a cloud past +wrapX comes back in at -wrapX

    // 0 spring to 3 winter for a month (1 to 12) and day.
    static int seasonOf(int month, int day);

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override {
        f("seasons", seasons)("season", season)("clouds", clouds)("cloudSpeed", cloudSpeed)("wrapX", wrapX);
    }
};

} // namespace game

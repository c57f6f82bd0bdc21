// The progress panel of the HUD: how far the year has come and when the next boss wave
// arrives, with how many bosses, in the language of the moment. A text that carries a
// Language is given both versions and shows one; any other shows the current language's.
#pragma once

#include "engine/content/fields.h"

namespace game {

class ProgressPanel : public engine::Component {
    ENGINE_COMPONENT(ProgressPanel)
public:
    engine::Ref<> yearText; // "第2年 · 节气 7/24", or "Year 2 · term 7/24"
    engine::Ref<> bossText; // the coming wave
    engine::Ref<> yearFill; // an Image filled by the year's share gone

    struct Line {
        std::string chinese, english;
    };
    // What the panel says for the calendar at `terms` terms begun in `year`.
    static Line yearLine(int year, int terms);
    static Line bossLine(int year, int terms);

    void Update() override;
    void fields(engine::Fields& f) override {
        f("yearText", yearText)("bossText", bossText)("yearFill", yearFill);
    }
};

} // namespace game

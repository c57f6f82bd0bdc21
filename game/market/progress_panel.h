// The progress panel of the HUD: how far the year has come and when the next boss wave
// arrives, with how many bosses; in Chinese and English.
#pragma once

#include "engine/content/fields.h"

namespace game {

class ProgressPanel : public engine::Component {
    ENGINE_COMPONENT(ProgressPanel)
public:
    engine::Ref<> yearText; // "第2年 · 第7/24节气 · Year 2 · term 7/24"
    engine::Ref<> bossText; // the coming wave
    engine::Ref<> yearFill; // an Image filled by the year's share gone

    // What the panel says for the calendar at `terms` terms begun in `year`.
    static std::string yearLine(int year, int terms);
    static std::string bossLine(int year, int terms);

    void Update() override;
    void fields(engine::Fields& f) override {
        f("yearText", yearText)("bossText", bossText)("yearFill", yearFill);
    }
};

} // namespace game

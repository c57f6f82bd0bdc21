// The language of the texts: Chinese unless the stored "isEnglish" is set.
#pragma once

#include "engine/content/fields.h"

namespace game {

class LanguageCtrl : public engine::Component {
    ENGINE_COMPONENT(LanguageCtrl)
public:
    static LanguageCtrl* Instance();
    bool isEnglish = false;

    void Awake() override;
    void fields(engine::Fields& f) override { f("isEnglish", isEnglish); }

private:
    static engine::Ref<LanguageCtrl> instance;
};

// The language now: the scene's LanguageCtrl, or the stored setting when there is none.
bool englishNow();

} // namespace game

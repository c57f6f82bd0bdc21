#include "game/frontend/language_ctrl.h"

#include "engine/core/instance.h"

namespace game {

engine::Ref<LanguageCtrl> LanguageCtrl::instance;

LanguageCtrl* LanguageCtrl::Instance() {
    return engine::sceneInstance(instance);
}

void LanguageCtrl::Awake() {
    isEnglish = runtime().settings().getInt("isEnglish") != 0;
}

bool englishNow() {
    if (auto* l = LanguageCtrl::Instance()) return l->isEnglish;
    auto* rt = engine::Runtime::current();
    return rt && rt->settings().getInt("isEnglish") != 0;
}

} // namespace game

/*
 * Reads and flips the stored language flag, and animates the language button's press as a shrink
 * followed by a return.
 */
#include "game/frontend/language_ctrl.h"

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

#include "game/match/match.h"

namespace game {

LanguageCtrl* LanguageCtrl::Instance() {
    return findService<LanguageCtrl>();
}

void LanguageCtrl::read() {
    isEnglish = runtime().settings().getInt("isEnglish") != 0;
}

void LanguageCtrl::saveOption() {
    // Leaves isEnglish itself alone until the next read(), so two calls before that store the same
    // value instead of toggling back.
    runtime().settings().setInt("isEnglish", isEnglish ? 0 : 1);
}

engine::Sequence LanguageCtrl::scaleChange() {
    engine::tween::scale(gameObject(), 0.85f, 0.2f);
    co_await engine::seconds(0.2f);
    engine::tween::scale(gameObject(), 1, 0.2f);
}

bool englishNow() {
    if (auto* l = findService<LanguageCtrl>()) return l->isEnglish;
    auto* rt = engine::Runtime::current();
    return rt && rt->settings().getInt("isEnglish") != 0;
}

} // namespace game

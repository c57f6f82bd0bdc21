#include "game/frontend/language.h"

#include "engine/core/runtime.h"
#include "engine/ui/text.h"

#include "game/frontend/language_ctrl.h"
#include "game/match/match.h"

namespace game {

namespace {
// The language as the scene's LanguageCtrl holds it, read afresh so objects woken before it
// in a scene's file see the stored value too.
bool englishFresh() {
    if (auto* l = findService<LanguageCtrl>()) {
        l->read();
        return l->isEnglish;
    }
    return englishNow();
}
} // namespace

std::string Language::counterLine(bool inEnglish, int wins) {
    return std::string(inEnglish ? kCounterEnglish : kCounterChinese) + std::to_string(wins);
}

void Language::Awake() {
    if (!isStart) return;
    if (auto* text = gameObject().getComponent<engine::Text>())
        text->text = englishFresh() ? english : chinese;
}

void Language::Update() {
    auto* l = findService<LanguageCtrl>();
    bool en = l ? l->isEnglish : englishNow();
    auto* text = gameObject().getComponent<engine::Text>();
    if (isNumber) {
        if (text) text->text = counterLine(en, runtime().settings().getInt("winNum"));
        return;
    }
    if (isStart) return;
    if (text) text->text = en ? english : chinese;
    if (auto* image = gameObject().getComponent<engine::Image>(); image && isMenu) {
        auto* from = en ? image1.get() : image2.get();
        if (from) image->sprite = from->sprite;
    }
}

} // namespace game

// The language of the texts: Chinese unless the stored "isEnglish" is set. The stored value
// is read again every frame, so a toggle (or another scene's toggle) shows everywhere at once.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class LanguageCtrl : public engine::Component {
    ENGINE_COMPONENT(LanguageCtrl)
public:
    static LanguageCtrl* Instance();
    bool isEnglish = false;

    void Awake() override { read(); }
    void Update() override { read(); }
    // Reads the stored language into isEnglish.
    void read();

    // Toggles the stored language; the texts follow from the next frame.
    void saveOption();
    // Press feedback of the language button.
    void ScaleChange() { scaleChange(); }

    void fields(engine::Fields& f) override { f("isEnglish", isEnglish); }

private:
    engine::Sequence scaleChange();
};

// The language now: the scene's LanguageCtrl, or the stored setting when there is none.
bool englishNow();

} // namespace game

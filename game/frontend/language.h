// A text or image in two languages, kept in step with LanguageCtrl every frame. A text marked
// isStart takes its language once, when created; the completion counter line (isNumber)
// shows the stored "winNum" after its prefix in the current language.
#pragma once

#include "engine/content/fields.h"
#include "engine/ui/image.h"

namespace game {

class Language : public engine::Component {
    ENGINE_COMPONENT(Language)
public:
    std::string english;
    std::string chinese;
    bool isStart = false;
    bool isNumber = false;
    engine::Ref<engine::Image> image1; // its sprite shows in English
    engine::Ref<engine::Image> image2; // its sprite shows in Chinese
    bool isMenu = false;

    static constexpr const char* kCounterEnglish = "Number of game completions:";
    static constexpr const char* kCounterChinese = "通关次数：";
    // The counter line in one language.
    static std::string counterLine(bool english, int wins);

    void Awake() override;
    void Update() override;

    void fields(engine::Fields& f) override {
        f("english", english)("chinese", chinese)("isStart", isStart)("isNumber", isNumber)("image1", image1)(
            "image2", image2)("isMenu", isMenu);
    }
};

} // namespace game

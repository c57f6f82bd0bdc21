// Texts in two languages, the language switch and the completion counter line.
#include "support/shipped_scenes.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/frontend/language.h"
#include "game/frontend/language_ctrl.h"

#include <algorithm>
#include <cctype>

namespace {

using testing_support::ShippedScenes;

// Checks which language the texts of the shipped scenes show, starting from the title scene and
// loading the game scene where a test needs it. The language is switched by a click through
// toggle(), by calling saveOption(), or by writing the "isEnglish" setting, and the tests run
// frames afterwards because existing texts change only when a frame runs. bilingual() supplies
// texts with known strings where a test needs its own.
class Languages : public ShippedScenes {
protected:
    void SetUp() override { load(kTitle); }
    std::string textOf(const std::string& path) { return component<engine::Text>(path).text; }
    // A text with both versions, made while the scene runs (woken once its fields are set,
    // like an object copied from a template).
    engine::GameObject& bilingual(const std::string& name, bool isStart = false) {
        auto& o = scene().createQuiet(name);
        o.addComponent<engine::Text>();
        auto& l = o.addComponent<game::Language>();
        l.chinese = "开始";
        l.english = "Start";
        l.isStart = isStart;
        // Has to come after the fields are set: the "late" text below is read without a frame in
        // between, so it takes its string from them on waking.
        scene().awaken({&o});
        return o;
    }
    // 1 stands for English and 0 for Chinese.
    int stored() { return t.rt().settings().getInt("isEnglish"); }
    void toggle() {
        clickOn("Canvas/languageButton");
        t.frame();
    }
};

TEST_F(Languages, AFirstStartIsInChineseWithNoCompletions) {
    t.frame();
    // Tells a key that was never written from a stored 0, which also means Chinese.
    EXPECT_FALSE(t.rt().settings().has("isEnglish"));
    EXPECT_EQ(textOf("Canvas/completions/line"), "通关次数：0");
    EXPECT_EQ(textOf("Canvas/start/label"), "开始游戏");
}

TEST_F(Languages, TheCounterLineFollowsTheStoredWinsAndTheLanguage) {
    t.rt().settings().setInt("winNum", 12);
    t.frame();
    EXPECT_EQ(textOf("Canvas/completions/line"), "通关次数：12");
    toggle();
    EXPECT_EQ(textOf("Canvas/completions/line"), "Number of game completions:12");
}

TEST_F(Languages, TogglingTwiceBringsBackTheFirstLanguageAndItsStoredValue) {
    t.frame();
    toggle();
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(game::LanguageCtrl::Instance()->isEnglish);
    EXPECT_EQ(textOf("Canvas/start/label"), "Start");
    play(0.5f); // the button's press feedback ends before the next press
    toggle();
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(textOf("Canvas/start/label"), "开始游戏");
}

TEST_F(Languages, AToggleShowsFromTheNextFrameAndIsStartTextsKeepTheirFirstLanguage) {
    auto& fixed = bilingual("fixed", true);
    auto& live = bilingual("live");
    t.frame();
    EXPECT_EQ(fixed.getComponent<engine::Text>()->text, "开始");
    // Called directly because toggle() runs a frame of its own, which would hide that the text is
    // still unchanged at this point.
    game::LanguageCtrl::Instance()->saveOption();
    EXPECT_EQ(live.getComponent<engine::Text>()->text, "开始") << "not in the frame of the toggle";
    t.frame();
    EXPECT_EQ(live.getComponent<engine::Text>()->text, "Start");
    EXPECT_EQ(fixed.getComponent<engine::Text>()->text, "开始");
    // isStart keeps the language found at creation, not Chinese as such: "fixed" woke before the
    // switch and stays "开始", while this one wakes after it and shows "Start".
    auto& late = bilingual("late", true);
    EXPECT_EQ(late.getComponent<engine::Text>()->text, "Start") << "made after the toggle";
}

TEST_F(Languages, TheCounterWinsOverIsStart) {
    auto& both = bilingual("both", true);
    // Set after the object has woken, so the next frame must replace its text with the counter
    // line; the count is 0 as no wins are stored.
    both.getComponent<game::Language>()->isNumber = true;
    t.frame();
    EXPECT_EQ(both.getComponent<engine::Text>()->text, "通关次数：0");
}

TEST_F(Languages, AMenuImageWithoutTextOnlySwapsItsSprite) {
    auto& o = scene().create("flag");
    auto& image = o.addComponent<engine::Image>();
    auto& en = scene().create("en").addComponent<engine::Image>();
    auto& zh = scene().create("zh").addComponent<engine::Image>();
    en.sprite.path = "sprites/english.svg";
    zh.sprite.path = "sprites/chinese.svg";
    auto& l = o.addComponent<game::Language>();
    // image1 supplies the English sprite and image2 the Chinese one.
    l.image1 = &en;
    l.image2 = &zh;
    l.isMenu = true;
    t.frame();
    EXPECT_EQ(image.sprite.path, "sprites/chinese.svg");
    game::LanguageCtrl::Instance()->saveOption();
    t.frames(2);
    EXPECT_EQ(image.sprite.path, "sprites/english.svg");
    EXPECT_EQ(o.getComponent<engine::Text>(), nullptr);
}

TEST_F(Languages, TheLanguageCarriesIntoTheGameScene) {
    toggle();
    load(kGame);
    t.frame();
    EXPECT_EQ(textOf("Canvas/menus/pauseMenu/board/resume/label"), "Resume");
}

// The match's own texts show one language at a time and switch with it: the outcome panels'
// titles and lines, the New Year banner, the year bar's season names and the progress panel.
TEST_F(Languages, TheMatchTextsShowOneLanguageAndSwitchWithIt) {
    load(kGame);
    const char* paths[] = {"Canvas/deathMenu/title",
                           "Canvas/deathMenu/sub",
                           "Canvas/winMenu/title",
                           "Canvas/winMenu/sub",
                           "Canvas/newYearUI",
                           "Canvas/newYearUI/face",
                           "Canvas/seasonLabel0",
                           "Canvas/seasonLabel1",
                           "Canvas/seasonLabel2",
                           "Canvas/seasonLabel3",
                           "Canvas/progressPanel/yearText",
                           "Canvas/progressPanel/bossText"};
    // Latin letters, and characters of three bytes in UTF-8 (the Chinese ones).
    auto letters = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(),
                             [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    };
    auto wide = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xF0) == 0xE0; });
    };
    // The second 0 checks the way back, that no English is left after a switch to Chinese.
    for (int english : {0, 1, 0}) {
        t.rt().settings().setInt("isEnglish", english);
        t.frames(2);
        for (const char* path : paths) {
            // textOf returns by value; binding the result to a const reference keeps it alive for
            // the whole loop body.
            const std::string& text = textOf(path);
            SCOPED_TRACE(std::string(path) + (english ? " in English: " : " in Chinese: ") + text);
            EXPECT_FALSE(text.empty());
            // Digits and ASCII punctuation fall in neither count, so a number may stand in a text
            // of either language.
            EXPECT_EQ(english ? wide(text) : letters(text), 0) << "only the chosen language";
            EXPECT_GT(english ? letters(text) : wide(text), 0);
        }
    }
}

} // namespace

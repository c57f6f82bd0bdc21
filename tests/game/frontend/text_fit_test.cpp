// Every text of the menus, panels and tutorial fits its box in both languages, with the
// game's own font and line breaking, and is large enough to read at 1280x720.
#include "support/shipped_scenes.h"

#include "engine/backend/sdl/font_locator.h"
#include "engine/backend/sdl/text_layout.h"
#include "engine/content/instantiate.h"
#include "engine/ui/text.h"

#include "game/frontend/language.h"

#include <SDL2/SDL_ttf.h>

#include <cmath>

namespace {

using testing_support::ShippedScenes;

// World units of the view's height and the smallest line on screen worth reading.
constexpr float kViewHeight = 10.8f;
constexpr float kMinPixelsAt720 = 12;

class TextFit : public ShippedScenes {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        std::string error;
        auto file = engine::findCjkFont(error);
        ASSERT_TRUE(file) << error;
        font_ = TTF_OpenFontIndex(file->path.c_str(), kPoints, file->index);
        ASSERT_NE(font_, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }

    // Problems of one string in one text's box, as the window draws it: wrapped at the box's
    // width, one font height a line.
    std::string check(const engine::Text& text, const std::string& s) {
        const float height = static_cast<float>(TTF_FontHeight(font_));
        const int wrap = static_cast<int>(std::lround(text.box.x / text.size * height));
        auto measure = [this](const std::string& part) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font_, part.c_str(), &w, &h);
            return w;
        };
        auto lines = engine::wrapText(s, wrap, measure);
        std::string where = text.gameObject().path() + " \"" + s + "\": ";
        for (auto& line : lines)
            if (measure(line) > wrap) return where + "the line \"" + line + "\" is wider than its box";
        float used = static_cast<float>(lines.size()) * text.size;
        if (used > text.box.y * 1.02f)
            return where + std::to_string(lines.size()) + " lines need " + std::to_string(used) +
                   " units, the box has " + std::to_string(text.box.y);
        float pixels = text.size * std::abs(text.gameObject().lossyScale().y) * 720 / kViewHeight;
        if (pixels < kMinPixelsAt720)
            return where + "only " + std::to_string(pixels) + " px high at 1280x720";
        return "";
    }

    // Every bilingual text under `root`, in both languages; the counter line with a large count.
    std::vector<std::string> problemsUnder(const engine::GameObject& root) {
        std::vector<std::string> out;
        std::vector<const engine::GameObject*> stack{&root};
        int checked = 0;
        while (!stack.empty()) {
            const engine::GameObject* o = stack.back();
            stack.pop_back();
            for (auto* c : o->children())
                stack.push_back(c);
            auto* text = o->getComponent<engine::Text>();
            auto* lang = o->getComponent<game::Language>();
            if (!text || (!lang && text->text.empty())) continue;
            // A text in one language only is checked as it is written.
            std::vector<std::string> strings{text->text};
            if (lang) strings = {lang->english, lang->chinese};
            if (lang && lang->isNumber)
                strings = {game::Language::counterLine(true, 99999),
                           game::Language::counterLine(false, 99999)};
            for (auto& s : strings) {
                ++checked;
                if (auto p = check(*text, s); !p.empty()) out.push_back(p);
            }
        }
        EXPECT_GT(checked, 0) << root.path();
        return out;
    }

    static constexpr int kPoints = 64;
    TTF_Font* font_ = nullptr;
};

TEST_F(TextFit, TitleAndGameSceneTextsFitTheirBoxesInBothLanguages) {
    for (int index : {kTitle, kGame}) {
        load(index);
        for (auto* panel : object("Canvas/menus").children()) // shown as when open
            panel->localScale = {1, 1, 1};
        for (auto& p : problemsUnder(object("Canvas")))
            ADD_FAILURE() << p;
    }
}

TEST_F(TextFit, SeasonPanelTextsFitTheirBoxesInBothLanguages) {
    load(kGame);
    for (const char* s : {"spring", "summer", "autumn", "winter"}) {
        auto* panel = engine::instantiate(scene(), t.library().ref(std::string("season/") + s));
        ASSERT_NE(panel, nullptr) << s;
        for (auto& p : problemsUnder(*panel))
            ADD_FAILURE() << p;
    }
}

// Shop cards and the crop and card panels, their run-time texts written as the panel wakes.
TEST_F(TextFit, CardAndPanelTextsFitTheirBoxesInBothLanguages) {
    load(kGame);
    int made = 0;
    for (const std::string& name : t.library().templateNames()) {
        bool card = name.rfind("cards/", 0) == 0, panel = name.rfind("panels/", 0) == 0;
        if ((!card && !panel) || name.find("/_") != std::string::npos) continue;
        auto* o = engine::instantiate(scene(), t.library().ref(name));
        ASSERT_NE(o, nullptr) << name;
        ++made;
        for (auto& p : problemsUnder(*o))
            ADD_FAILURE() << name << ": " << p;
    }
    EXPECT_GT(made, 13 * 4);
}

} // namespace

// Every text a player reads, measured where it stands on a 1280x720 screen as the window draws
// it (the window's own font, size rounding and line breaking): it fits its box, stays on its
// panel and on screen, runs under no picture drawn after it, is at least 12 px tall and, where
// the picture behind it is known, stands out from it by a contrast of at least 4.5:1. Both
// languages, the run-time texts (term names, crop and card panels, season panels, prices, the
// outcome and tutorial pages), at the UI scales 100 % and 150 %.
#include "support/shipped_scenes.h"

#include "engine/backend/sdl/font_locator.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/content/instantiate.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/flow/season_ctrl.h"
#include "game/frontend/language.h"
#include "game/frontend/options.h"
#include "game/frontend/ui_scale.h"
#include "game/market/plant_choose.h"
#include "game/menus/game_speed.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

using testing_support::ShippedScenes;

constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kMinPixels = 12; // the font's size as drawn (its em), in screen pixels
constexpr float kMinContrast = 4.5f;

// A rectangle of screen pixels, y down.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    bool contains(const Box& b, float slack = 1) const {
        return b.x0 >= x0 - slack && b.y0 >= y0 - slack && b.x1 <= x1 + slack && b.y1 <= y1 + slack;
    }
    Box meet(const Box& b) const {
        return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
    std::string str() const {
        std::ostringstream s;
        s << "[" << std::lround(x0) << "," << std::lround(y0) << " - " << std::lround(x1) << ","
          << std::lround(y1) << "]";
        return s.str();
    }
};

// WCAG relative luminance and contrast ratio.
float linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(engine::Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float contrast(engine::Color a, engine::Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class TextFit : public ShippedScenes, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        IMG_Init(IMG_INIT_PNG);
        std::string error;
        auto file = engine::findCjkFont(error);
        ASSERT_TRUE(file) << error;
        // Layout needs no renderer: the same sizes and breaks the window's pictures get.
        texts_ = std::make_unique<engine::TextCache>(nullptr, *file);
        ASSERT_TRUE(texts_->open(error)) << error;
        t.rt().settings().setInt(game::options::kUiScale, GetParam());
    }
    void TearDown() override {
        texts_.reset();
        for (auto& [path, s] : pictures_)
            if (s) SDL_FreeSurface(s);
        IMG_Quit();
        TTF_Quit();
    }

    void loadAndSettle(int index) {
        load(index);
        t.frames(2); // the language, the UI scale and the first texts applied
    }

    // --- where things are drawn ---------------------------------------------------------
    const engine::Camera& camera() { return *scene().findObjectOfType<engine::Camera>(); }
    float pixelsPerUnit() { return kScreenH / (2 * camera().halfHeight); }
    Box boxOf(const engine::GameObject& o, engine::Vec2 size) {
        engine::Vec3 s = o.lossyScale();
        engine::Vec2 c = camera().worldToScreen(o.position(), {kScreenW, kScreenH});
        float w = std::abs(size.x * s.x) * pixelsPerUnit(), h = std::abs(size.y * s.y) * pixelsPerUnit();
        return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
    }

    struct Drawn {
        Box ink;      // the block of lines as drawn
        Box box;      // the text's own box
        float em = 0; // the font size as drawn, pixels
        engine::TextCache::Layout layout;
    };
    // `s` in `text` as the window draws it (SceneDrawer::drawText).
    std::optional<Drawn> draw(const engine::Text& text, const std::string& s) {
        const engine::GameObject& o = text.gameObject();
        engine::Vec3 scale = o.lossyScale();
        float ppu = pixelsPerUnit();
        float line = text.size * std::abs(scale.y), linePx = line * ppu;
        if (linePx < 1) return std::nullopt;
        float boxW = text.box.x * std::abs(scale.x);
        auto laid = texts_->layout(s, linePx, boxW > 0 ? boxW / line : 0);
        if (!laid || laid->lineHeight <= 0) return std::nullopt;
        float k = linePx / static_cast<float>(laid->lineHeight);
        if (std::abs(k - 1) < 0.05f) k = 1;
        Drawn d;
        d.layout = *laid;
        d.em = static_cast<float>(laid->points) * k;
        d.box = boxOf(o, text.box);
        float w = static_cast<float>(laid->width) * k;
        float h = static_cast<float>(laid->lineHeight * static_cast<int>(laid->lines.size())) * k;
        engine::Vec2 c = camera().worldToScreen(o.position(), {kScreenW, kScreenH});
        float boxPx = boxW * ppu;
        float x = text.alignment == engine::TextAlign::Left    ? (w - boxPx) * 0.5f
                  : text.alignment == engine::TextAlign::Right ? (boxPx - w) * 0.5f
                                                               : 0.0f;
        d.ink = {c.x + x - w / 2, c.y - h / 2, c.x + x + w / 2, c.y + h / 2};
        return d;
    }

    // --- what is behind a text ------------------------------------------------------------
    struct Shown {
        const engine::Image* image;
        Box box;
        float alpha;
        const engine::GameObject* object;
    };
    // The canvas in draw order: each image with its place, and where each text comes in it.
    std::vector<Shown> images_;
    std::map<const engine::Text*, std::size_t> textAt_; // the number of images drawn before it
    void walkCanvas() {
        images_.clear();
        textAt_.clear();
        engine::CanvasWalk walk;
        for (const engine::CanvasElement& e : walk.elements(scene())) {
            engine::Vec3 s = e.component->gameObject().lossyScale();
            if (e.alpha <= 0.01f || s.x == 0 || s.y == 0) continue;
            if (e.kind == engine::CanvasKind::Image) {
                auto* image = static_cast<const engine::Image*>(e.component);
                if (image->color.a * e.alpha <= 0.01f) continue;
                images_.push_back(
                    {image, boxOf(image->gameObject(), image->size), e.alpha, &image->gameObject()});
            } else if (e.kind == engine::CanvasKind::Text) {
                auto* text = static_cast<const engine::Text*>(e.component);
                if (text->color.a * e.alpha > 0.01f) textAt_[text] = images_.size();
            }
        }
    }

    SDL_Surface* picture(const std::string& path) {
        auto it = pictures_.find(path);
        if (it != pictures_.end()) return it->second;
        SDL_Surface* s = IMG_Load((t.library().dir() / path).string().c_str());
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        return pictures_[path] = rgba;
    }

    // The colour behind `ink` where an opaque picture lies there: the mean of its pixels
    // under the text; nothing where the text stands on the world or on a see-through picture.
    std::optional<engine::Color> background(const Shown& under, const Box& ink) {
        engine::Color tint = under.image->color;
        if (under.image->sprite.empty()) {
            if (tint.a * under.alpha < 0.95f) return std::nullopt;
            return tint;
        }
        SDL_Surface* s = picture(under.image->sprite.path);
        if (!s) return std::nullopt;
        double r = 0, g = 0, b = 0;
        int solid = 0, samples = 0;
        Box part = under.box.meet(ink);
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 8; ++j) {
                float x = part.x0 + (i + 0.5f) * (part.x1 - part.x0) / 24;
                float y = part.y0 + (j + 0.5f) * (part.y1 - part.y0) / 8;
                float u = (x - under.box.x0) / (under.box.x1 - under.box.x0);
                float v = (y - under.box.y0) / (under.box.y1 - under.box.y0);
                if (under.image->gameObject().lossyScale().x < 0) u = 1 - u;
                int px = std::clamp(static_cast<int>(u * s->w), 0, s->w - 1);
                int py = std::clamp(static_cast<int>(v * s->h), 0, s->h - 1);
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
                ++samples;
                if (p[3] < 230) continue;
                ++solid;
                r += p[0] / 255.0 * tint.r;
                g += p[1] / 255.0 * tint.g;
                b += p[2] / 255.0 * tint.b;
            }
        if (solid < samples * 0.6 || tint.a * under.alpha < 0.95f) return std::nullopt;
        return engine::Color{static_cast<float>(r / solid), static_cast<float>(g / solid),
                             static_cast<float>(b / solid), 1};
    }

    // --- the checks ---------------------------------------------------------------------------
    // What is wrong with `s` drawn in `text` at its place; empty when nothing is.
    std::vector<std::string> problems(const engine::Text& text, const std::string& s) {
        std::vector<std::string> out;
        std::optional<Drawn> d = draw(text, s);
        std::string where =
            text.gameObject().path() + " \"" + s + "\" at " + std::to_string(GetParam()) + " %: ";
        if (!d) {
            out.push_back(where + "cannot be laid out");
            return out;
        }
        const Box screen{0, 0, kScreenW, kScreenH};
        for (std::size_t i = 0; i < d->layout.lines.size(); ++i)
            if (d->layout.wrap > 0 && d->layout.widths[i] > d->layout.wrap)
                out.push_back(where + "the line \"" + d->layout.lines[i] + "\" is wider than its box");
        if (d->ink.y1 - d->ink.y0 > (d->box.y1 - d->box.y0) * 1.02f + 1)
            out.push_back(where + std::to_string(d->layout.lines.size()) + " lines need " +
                          std::to_string(std::lround(d->ink.y1 - d->ink.y0)) + " px, the box has " +
                          std::to_string(std::lround(d->box.y1 - d->box.y0)));
        if (d->em < kMinPixels)
            out.push_back(where + "only " + std::to_string(d->em) + " px tall at 1280x720");
        if (screen.meet(d->ink).area() <= 0) return {}; // parked out of sight, not shown
        if (!screen.contains(d->ink, 0)) out.push_back(where + "runs off the screen: " + d->ink.str());

        auto at = textAt_.find(&text);
        if (at == textAt_.end()) return out;
        // Its panel: the nearest picture drawn before it that holds the text's place.
        std::optional<std::size_t> panel;
        engine::Vec2 c = camera().worldToScreen(text.gameObject().position(), {kScreenW, kScreenH});
        for (std::size_t i = at->second; i-- > 0;) {
            const Box& b = images_[i].box;
            if (c.x >= b.x0 && c.x <= b.x1 && c.y >= b.y0 && c.y <= b.y1 && b.area() > d->ink.area() * 0.5f) {
                panel = i;
                break;
            }
        }
        if (panel && !images_[*panel].box.contains(d->ink))
            out.push_back(where + "runs off its panel " + images_[*panel].object->path() + ": " +
                          d->ink.str() + " on " + images_[*panel].box.str());
        // Pictures drawn after it that cover part of it (a picture covering all of it is a
        // panel of its own shown over it, not an icon on it).
        for (std::size_t i = at->second; i < images_.size(); ++i) {
            Box over = images_[i].box.meet(d->ink);
            if (over.x1 - over.x0 > 1 && over.y1 - over.y0 > 1 && !images_[i].box.contains(d->ink, 0))
                out.push_back(where + "runs under " + images_[i].object->path() + ": " + d->ink.str() +
                              " and " + images_[i].box.str());
        }
        if (panel)
            if (auto bg = background(images_[*panel], d->ink)) {
                engine::Color fg = text.color;
                fg = {fg.r * fg.a + bg->r * (1 - fg.a), fg.g * fg.a + bg->g * (1 - fg.a),
                      fg.b * fg.a + bg->b * (1 - fg.a), 1};
                float ratio = contrast(fg, *bg);
                if (ratio < kMinContrast)
                    out.push_back(where + "contrast " + std::to_string(ratio) + ":1 on " +
                                  images_[*panel].object->path());
            }
        return out;
    }

    // The strings a text shows: both languages of a bilingual one, else what it holds.
    static std::vector<std::string> stringsOf(const engine::Text& text) {
        if (auto* lang = text.gameObject().getComponent<game::Language>()) {
            if (lang->isNumber)
                return {game::Language::counterLine(true, 99999), game::Language::counterLine(false, 99999)};
            if (!lang->english.empty() || !lang->chinese.empty()) return {lang->english, lang->chinese};
        }
        if (text.text.empty()) return {};
        return {text.text};
    }

    static bool under(const engine::GameObject& o, const engine::GameObject& root) {
        for (const engine::GameObject* p = &o; p; p = p->parent())
            if (p == &root) return true;
        return false;
    }

    using Strings = std::function<std::vector<std::string>(const engine::Text&)>;
    // Checks every shown text under `root` (the canvas when null); `strings` may name what a
    // text shows at run time. Returns how many strings were measured.
    int checkShown(const engine::GameObject* root, const Strings& strings = stringsOf) {
        walkCanvas();
        // Every piece that follows the UI scale has taken it.
        const float k = static_cast<float>(GetParam()) / 100.0f;
        for (engine::GameObject* o : scene().allInHierarchyOrder()) {
            if (auto* grows = o->getComponent<game::UiScale>();
                grows && o->activeInHierarchy() && o->lossyScale().x != 0) {
                EXPECT_NEAR(std::abs(o->lossyScale().x), std::min(k, grows->limit), 1e-4f) << o->path();
            }
        }
        int checked = 0;
        for (auto& [text, index] : textAt_) {
            if (root && !under(text->gameObject(), *root)) continue;
            for (const std::string& s : strings(*text)) {
                if (s.empty()) continue;
                ++checked;
                for (auto& p : problems(*text, s))
                    ADD_FAILURE() << p;
            }
        }
        return checked;
    }

    std::unique_ptr<engine::TextCache> texts_;
    std::map<std::string, SDL_Surface*> pictures_;
};

// The HUD as a match shows it, with every solar term's name in both languages on the calendar
// plate and every year's line under it.
TEST_P(TextFit, HudTextsWithEveryTermNameAndYear) {
    loadAndSettle(kGame);
    auto& calendar = component<game::SeasonCtrl>("BackGround");
    ASSERT_EQ(calendar.termsName.size(), 24u);
    ASSERT_EQ(calendar.termsName1.size(), 24u);
    const engine::GameObject& termName = object("Canvas/termsRecord/termName");
    const engine::GameObject& year = object("Canvas/yearNumUI");
    int checked = checkShown(nullptr, [&](const engine::Text& text) {
        std::vector<std::string> out;
        if (&text.gameObject() == &termName) {
            out = calendar.termsName;
            out.insert(out.end(), calendar.termsName1.begin(), calendar.termsName1.end());
        } else if (&text.gameObject() == &year) {
            for (int y = 0; y <= 5; ++y)
                for (bool english : {true, false})
                    out.push_back(game::SeasonCtrl::yearText(y, english));
        } else if (text.gameObject().name == "coins") {
            out = {"99999"};
        } else {
            out = stringsOf(text);
        }
        return out;
    });
    EXPECT_GT(checked, 48 + 12);

    // The speed button's label at double speed.
    auto& speed = component<game::GameSpeed>("Canvas/speedButton");
    component<engine::Text>("Canvas/speedButton/label").color = speed.fastColor;
    EXPECT_EQ(checkShown(&object("Canvas/speedButton"),
                         [](const engine::Text&) -> std::vector<std::string> { return {"×2"}; }),
              1);
}

// The progress panel, which takes the shop's place when the player switches to it.
TEST_P(TextFit, ProgressPanel) {
    loadAndSettle(kGame);
    clickOn("Canvas/panelToggle");
    // The hand followed the click; it moves on to the field, so no hover grows the toggle.
    t.rt().input().pointerWorld = {0, 0, 0};
    play(1.5f);
    EXPECT_GE(checkShown(&object("Canvas/progressPanel")), 2);
}

// Every menu and panel of both scenes opened alone; the tutorial one page at a time.
TEST_P(TextFit, MenusAndTutorialPagesInBothLanguages) {
    for (int index : {kTitle, kGame}) {
        loadAndSettle(index);
        auto menus = object("Canvas/menus").children();
        for (auto* menu : menus) {
            for (auto* other : menus)
                other->localScale = {other == menu ? 1.0f : 0.0f, other == menu ? 1.0f : 0.0f, 1};
            std::vector<engine::GameObject*> pages;
            if (auto* p = menu->findChild("book/pages")) pages = p->children();
            if (pages.empty()) {
                EXPECT_GT(checkShown(menu), 0) << menu->path();
                continue;
            }
            for (auto* page : pages) {
                for (auto* other : pages)
                    other->getComponent<engine::Group>()->alpha = other == page ? 1.0f : 0.0f;
                EXPECT_GT(checkShown(menu), 0) << page->path();
            }
        }
    }
}

// The win and lose panels over the match.
TEST_P(TextFit, OutcomePanels) {
    loadAndSettle(kGame);
    for (const char* name : {"Canvas/winMenu", "Canvas/deathMenu"}) {
        auto& group = component<engine::Group>(name);
        group.alpha = 1;
        EXPECT_GT(checkShown(&object(name)), 3) << name;
        group.alpha = 0;
    }
}

// The crop info and card hover panels, their lines written from the crop as they wake; the
// shop's cards in the shop row; the season panels; one at a time, where the game puts them.
TEST_P(TextFit, GeneratedPanelsCardsAndSeasonPanels) {
    loadAndSettle(kGame);
    engine::GameObject& canvas = object("Canvas");
    engine::GameObject& row = object("Canvas/shopPanel/shopRow");
    int made = 0;
    for (const std::string& name : t.library().templateNames()) {
        bool card = name.rfind("cards/", 0) == 0;
        bool panel = name.rfind("panels/", 0) == 0 || name.rfind("season/", 0) == 0;
        if ((!card && !panel) || name.find("/_") != std::string::npos) continue;
        // A card replaces the first of the row; a panel stands where the game puts it.
        std::vector<engine::GameObject*> hidden;
        if (card)
            for (auto* c : row.children())
                if (c->activeSelf()) {
                    c->setActive(false);
                    hidden.push_back(c);
                }
        engine::GameObject* o = engine::instantiate(scene(), t.library().ref(name), card ? &row : &canvas);
        ASSERT_NE(o, nullptr) << name;
        t.frame();
        if (card) o->getComponent<engine::Group>()->alpha = 1; // as the row's reveal leaves it
        ++made;
        EXPECT_GT(checkShown(o,
                             [&](const engine::Text& text) {
                                 auto s = stringsOf(text);
                                 if (card && text.gameObject().name == "price") s = {"999"};
                                 return s;
                             }),
                  0)
            << name;
        if (card) // the price in each of its colours: plain, cannot pay, on sale
            for (engine::Color c : {game::PlantChoose::kCannotPay, game::PlantChoose::kOnSale}) {
                o->findChild("price")->getComponent<engine::Text>()->color = c;
                checkShown(o->findChild("price"),
                           [](const engine::Text&) -> std::vector<std::string> { return {"999"}; });
            }
        scene().remove(o);
        for (auto* c : hidden)
            c->setActive(true);
        t.frame();
    }
    EXPECT_GT(made, 13 * 4 + 4);
}

// The prices on the stall's plate and the refresh button, as large as they get.
TEST_P(TextFit, Prices) {
    loadAndSettle(kGame);
    object("Canvas").findChild("stall/pricePanel")->setActive(true);
    object("Canvas").findChild("shopPanel/refreshButton/price")->setActive(true);
    int checked = checkShown(nullptr, [&](const engine::Text& text) -> std::vector<std::string> {
        if (text.gameObject().name == "pricePanel") return {"+999", "×"};
        if (text.gameObject().name == "price" && text.gameObject().parent()->name == "refreshButton")
            return {"-99"};
        return {};
    });
    EXPECT_GE(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(UiScale, TextFit, testing::Values(100, 150),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Percent" + std::to_string(info.param);
                         });

} // namespace

// Drawing into outputs of other shapes than the view: bars, the view's place, tints, fades.
#include "window/window_support.h"

#include "engine/backend/sdl/font_locator.h"
#include "engine/backend/sdl/image_cache.h"
#include "engine/backend/sdl/letterbox.h"
#include "engine/backend/sdl/scene_drawer.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/media/camera.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using window_support::distance;
using window_support::Rgb;

// Draws a small scene with a real SceneDrawer into an off-screen texture, reads the pixels back
// and compares colours at chosen points. SetUp builds the chain from SDL through the renderer and
// the two caches to the drawer, and TearDown takes it apart from the other end. Within a test the
// drawer and its caches live on from one draw to the next, so tests that change the scene between
// draws also check what is kept from earlier frames. The test of fullyOpaque at the end works on
// bare surfaces and needs none of this.
class SceneDrawerTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, but TearDown still runs.
    // That is why the raw pointers start as null and are checked there.
    void SetUp() override {
        if (!window_support::haveDisplay())
            GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        // The window stays hidden and its size does not matter, since every picture is drawn into
        // a texture of its own size.
        window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window_) << SDL_GetError();
        // The target texture flag asks for a renderer that can draw into textures, which drawInto
        // depends on.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
        ASSERT_TRUE(renderer_) << SDL_GetError();
        std::string error;
        auto font = findCjkFont(error);
        ASSERT_TRUE(font) << error;
        images_ = std::make_unique<ImageCache>(renderer_, TERMFIELD_CONTENT_DIR);
        texts_ = std::make_unique<TextCache>(renderer_, *font);
        ASSERT_TRUE(texts_->open(error)) << error;
        // The drawer is handed the caches themselves, not ownership of them, so they must exist
        // before it and be released after it.
        drawer_ = std::make_unique<SceneDrawer>(renderer_, *images_, *texts_);

        setUpRuntime(rt_);
        Scene& s = rt_.newScene("drawing");
        Camera& cam = s.create("camera").addComponent<Camera>();
        // A pure blue background keeps the expected colours far apart: red for the tile, and 128,
        // 128, 255 where white at half alpha lies over the blue.
        cam.background = {0, 0, 1, 1};
        // A red tile filling the middle of the view, and on the canvas a white square faded
        // to half by its group at the view's right edge.
        Sprite& tile = s.create("tile").addComponent<Sprite>();
        tile.image.path = "sprites/showcase/tile.svg";
        tile.size = {4, 4};
        tile.color = {1, 0, 0, 1};
        GameObject& canvas = s.create("Canvas");
        GameObject& group = s.create("faded", &canvas);
        group.addComponent<Group>().alpha = 0.5f;
        GameObject& square = s.create("square", &group);
        // The view reaches 5 * 16 / 9, about 8.89 units, to each side. A square one unit wide at x
        // = 8 ends at 8.5 and so lies wholly inside it.
        square.localPosition = {8, 0, 0};
        square.addComponent<Image>().size = {1, 1};
        tile_ = &tile.gameObject();
        group_ = &group;
    }
    void TearDown() override {
        // The drawer goes first because it uses both caches, and the caches go before the renderer
        // they were created with.
        drawer_.reset();
        texts_.reset();
        images_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        TTF_Quit();
        SDL_Quit();
    }

    // Draws the scene into an output of the given size and returns its pixels (RGBA).
    std::vector<Uint8> drawInto(int w, int h) {
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        EXPECT_TRUE(target) << SDL_GetError();
        std::vector<Uint8> pixels(static_cast<std::size_t>(w) * h * 4);
        // The buffer already has its full size, so callers can index it even when no texture could
        // be made; the failure itself is recorded above.
        if (!target) return pixels;
        SDL_SetRenderTarget(renderer_, target);
        drawer_->draw(*rt_.scene(), letterbox({static_cast<float>(w), static_cast<float>(h)}, kViewSize));
        // This must come before the target is reset, or the pixels would be the window's. RGBA32
        // means the bytes lie in the order R, G, B, A on any machine, which is what lets callers
        // read p[0], p[1] and p[2] as the colour.
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
        return pixels;
    }

    // The colours at the view's middle and on the faded square, drawn into 640 x 360.
    std::pair<Rgb, Rgb> middleAndSquare() {
        std::vector<Uint8> pixels = drawInto(640, 360);
        auto at = [&](int x, int y) {
            const Uint8* p = &pixels[(static_cast<std::size_t>(y) * 640 + x) * 4];
            return Rgb{p[0], p[1], p[2]};
        };
        // The view is 17.78 units wide, so x = 8 lies at 8 / 17.78 + 0.5 = 0.95 of the width, near
        // column 608 of 640.
        return {at(320, 180), at(static_cast<int>(640 * (8 / (2 * 5 * 16.0f / 9) + 0.5f)), 180)};
    }

    Runtime rt_;
    // Both point into the scene held by rt_ and own nothing.
    GameObject* tile_ = nullptr;
    GameObject* group_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ImageCache> images_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SceneDrawer> drawer_;
};

TEST_F(SceneDrawerTest, TheViewFillsItsLetterboxAndTheBarsStayBlack) {
    // One output is too tall, one too wide and one fits. For a 16:9 view, 960 x 1000 leaves 460
    // rows over, 2000 x 540 leaves 1040 columns, and 640 x 360 leaves nothing.
    struct Shape {
        int w, h;
    } shapes[] = {{960, 1000}, {2000, 540}, {640, 360}};
    for (const auto& s : shapes) {
        std::vector<Uint8> pixels = drawInto(s.w, s.h);
        auto at = [&](int x, int y) {
            const Uint8* p = &pixels[(static_cast<std::size_t>(y) * s.w + x) * 4];
            return Rgb{p[0], p[1], p[2]};
        };
        // The same call that drawInto makes, so this checks that the drawing keeps to the
        // viewport, not the arithmetic of letterbox itself.
        Viewport v = letterbox({static_cast<float>(s.w), static_cast<float>(s.h)}, kViewSize);
        std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        EXPECT_LE(distance(at(s.w / 2, s.h / 2), {255, 0, 0}), 6)
            << shape << ": the tinted tile in the middle";
        // Two pixels in from the corner, to stay clear of the view's edge.
        EXPECT_LE(distance(at(v.x + 2, v.y + 2), {0, 0, 255}), 6)
            << shape << ": background in the view's corner";
        // The faded square: half white over the blue background.
        int squareX = v.x + static_cast<int>(v.w * (8 / (2 * 5 * 16.0f / 9) + 0.5f));
        EXPECT_LE(distance(at(squareX, s.h / 2), {128, 128, 255}), 8) << shape << ": the half-faded square";
        // A bar is only looked for where there is one. It must be exactly black, with no
        // tolerance, as nothing of the scene may reach it.
        if (v.y > 0) {
            EXPECT_EQ(distance(at(s.w / 2, v.y / 2), {0, 0, 0}), 0) << shape << ": bar above";
        }
        if (v.x > 0) {
            EXPECT_EQ(distance(at(v.x / 2, s.h / 2), {0, 0, 0}), 0) << shape << ": bar left";
        }
    }
}

// The steps build on each other, so their order matters: the cover shows green once the tile above
// it is hidden, and the background shows only when the cover has lost its picture as well. Both
// points are checked after every step, so a change at one that disturbs the other is noticed.
TEST_F(SceneDrawerTest, WhatIsKeptBetweenFramesFollowsEveryChange) {
    // Null until the second step creates the sprite. The lambdas capture the variable by
    // reference, so the later steps see the pointer set there.
    Sprite* cover = nullptr;
    struct Step {
        const char* what;
        std::function<void()> apply;
        Rgb middle, square;
    } steps[] = {
        {"as set up", [] {}, {255, 0, 0}, {128, 128, 255}},
        {"a new sprite on top",
         [&] {
             cover = &rt_.scene()->create("cover").addComponent<Sprite>();
             cover->image.path = "sprites/showcase/tile.svg";
             cover->size = {2, 2};
             cover->color = {0, 1, 0, 1};
             cover->sortingOrder = 1;
         },
         {0, 255, 0},
         {128, 128, 255}},
        {"its sorting order lowered", [&] { cover->sortingOrder = -1; }, {255, 0, 0}, {128, 128, 255}},
        {"the tile hidden", [&] { tile_->setActive(false); }, {0, 255, 0}, {128, 128, 255}},
        {"the cover's picture taken away", [&] { cover->image.path.clear(); }, {0, 0, 255}, {128, 128, 255}},
        {"the group opaque", [&] { group_->getComponent<Group>()->alpha = 1; }, {0, 0, 255}, {255, 255, 255}},
        {"the group hidden", [&] { group_->setActive(false); }, {0, 0, 255}, {0, 0, 255}},
    };
    for (const Step& step : steps) {
        step.apply();
        auto [middle, square] = middleAndSquare();
        EXPECT_LE(distance(middle, step.middle), 8) << step.what << ": the middle";
        EXPECT_LE(distance(square, step.square), 8) << step.what << ": the square";
    }
}

TEST_F(SceneDrawerTest, AnOpaquePictureCoversAtFullAlphaAndBlendsWhenFaded) {
    // The backdrop has no transparent pixel, so at full alpha it is drawn unblended; faded, it
    // must still mix with what is under it, and the next full-alpha frame cover it again.
    Sprite& backdrop = rt_.scene()->create("backdrop").addComponent<Sprite>();
    backdrop.image.path = "sprites/game/backdrop/backdrop_spring.svg";
    // Larger than the view of 17.78 x 10 units, so no background is left uncovered.
    backdrop.size = {20, 12};
    backdrop.sortingOrder = -10;
    tile_->setActive(false);
    Camera& camera = *rt_.scene()->findObjectOfType<Camera>();
    // Drawing the same scene over two backgrounds shows whether the background comes through,
    // without knowing the colours of the picture.
    auto middleOver = [&](Color background) {
        camera.background = background;
        return middleAndSquare().first;
    };
    // Full alpha comes both before and after a faded frame, so a blend setting left over from the
    // previous draw would show in either direction.
    struct Step {
        float alpha;
        bool backgroundShows;
    } steps[] = {{1, false}, {0.5f, true}, {1, false}, {0.2f, true}};
    for (const Step& step : steps) {
        backdrop.color.a = step.alpha;
        Rgb overBlue = middleOver({0, 0, 1, 1}), overRed = middleOver({1, 0, 0, 1});
        // At alpha 0.5 half of each background remains, so the red and blue channels differ by
        // about 128 each, far above the limit of 40. At full alpha the two frames must match
        // exactly.
        if (step.backgroundShows)
            EXPECT_GT(distance(overBlue, overRed), 40) << "alpha " << step.alpha;
        else
            EXPECT_EQ(distance(overBlue, overRed), 0) << "alpha " << step.alpha;
    }
}

TEST(FullyOpaque, OnlyPicturesWithoutATransparentPixel) {
    auto rgba = [](Uint8 alpha) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        // The pitch skips the first row, 2 * 4 bytes skip two pixels and 3 reaches the alpha byte.
        // Because the odd pixel is the very last one, a scan that stops early would miss it.
        static_cast<Uint8*>(s->pixels)[s->pitch + 2 * 4 + 3] = alpha; // the last pixel's alpha
        return s;
    };
    SDL_Surface* keyed = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    // A new surface is filled with zeros, so with 0 as the key every pixel of this one is
    // transparent although the format has no alpha channel.
    SDL_SetColorKey(keyed, SDL_TRUE, 0);
    // A paletted surface is expected to count as not opaque, whatever its colours.
    struct Case {
        const char* what;
        SDL_Surface* surface;
        bool opaque;
    } cases[] = {
        {"alpha 255 everywhere", rgba(255), true},
        {"one pixel at 254", rgba(254), false},
        {"one pixel transparent", rgba(0), false},
        {"no alpha channel", SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24), true},
        {"a colour key", keyed, false},
        {"a palette", SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.surface) << c.what << ": " << SDL_GetError();
        EXPECT_EQ(fullyOpaque(c.surface), c.opaque) << c.what;
        SDL_FreeSurface(c.surface);
    }
    // A null surface gives false instead of being read.
    EXPECT_FALSE(fullyOpaque(nullptr));
}

} // namespace

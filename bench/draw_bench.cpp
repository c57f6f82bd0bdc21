// Drawing speed of the window backend: a 1920x1080 frame of 2,000 sprites and 200 texts,
// drawn and finished (the GPU waited for) once per iteration. Needs a display: run under
// xvfb-run -a -s "-screen 0 1920x1080x24". The "fps" counter is the figure to watch.
#include "engine/backend/sdl/font_locator.h"
#include "engine/backend/sdl/image_cache.h"
#include "engine/backend/sdl/scene_drawer.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/media/camera.h"
#include "engine/media/sprite.h"
#include "engine/platform/random.h"
#include "engine/ui/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Paths relative to the content folder given to the image cache. fillScene picks with i % 4, so
// that number has to follow the length of this list.
const char* const kSprites[] = {"sprites/showcase/tile.svg", "sprites/showcase/sprout.svg",
                                "sprites/showcase/arrow.svg", "sprites/showcase/star.svg"};

// Builds the same scene on every run from a fixed seed, so that figures can be compared. The
// values come from one random sequence: adding, dropping or reordering a draw changes everything
// placed after it.
void fillScene(engine::Scene& scene, int sprites, int texts) {
    engine::Random random(7);
    scene.create("camera").addComponent<engine::Camera>();
    for (int i = 0; i < sprites; ++i) {
        engine::GameObject& o = scene.create("sprite " + std::to_string(i));
        o.localPosition = {random.range(-8.5f, 8.5f), random.range(-4.8f, 4.8f), 0};
        o.localRotation = i % 3 == 0 ? random.range(0.0f, 360.0f) : 0;
        auto& s = o.addComponent<engine::Sprite>();
        s.image.path = kSprites[i % 4];
        float size = random.range(0.4f, 1.0f);
        s.size = {size, size};
        // Four images and five sorting orders share no factor, so every image turns up in every
        // order and the pairing repeats after 20 sprites.
        s.sortingOrder = i % 5;
        s.color = {1, 1, 1, i % 7 == 0 ? 0.6f : 1.0f};
        if (i % 11 == 0) s.setFloat("_FlashAmount", 0.5f);
    }
    engine::GameObject& canvas = scene.create("Canvas");
    for (int i = 0; i < texts; ++i) {
        engine::GameObject& o = scene.create("text " + std::to_string(i), &canvas);
        o.localPosition = {random.range(-7.0f, 7.0f), random.range(-4.5f, 4.5f), 0};
        // Odd texts all differ, even ones repeat: of 200 texts, 100 carry their own number and the
        // other 100 share 12 strings, as i % 24 is then one of 0, 2 to 22. That makes 112
        // different strings.
        auto& t = o.addComponent<engine::Text>();
        // A few texts change every frame in play (counters); most stay.
        t.text = i % 2 ? "金币 " + std::to_string(i) : "Wave " + std::to_string(i % 24) + " 节气";
        t.size = 0.3f;
        t.box = {3, 0.5f};
    }
}

void BM_DrawFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
    // A missing window leaves the renderer null as well, so one test below covers both.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    std::string error;
    auto font = engine::findCjkFont(error);
    if (!renderer || !font) {
        // The renderer is tested first because the two failures leave their reason in different
        // places: SDL's own error text, or `error` filled by the font search.
        state.SkipWithError(renderer ? error.c_str() : SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    // The window stays hidden, so frames go to a texture of the full frame size.
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1920, 1080);
    {
        // This block ends the caches and the drawer, which were built on the renderer, before the
        // renderer is destroyed below.
        engine::ImageCache images(renderer, TERMFIELD_CONTENT_DIR);
        engine::TextCache texts(renderer, *font);
        texts.open(error);
        engine::SceneDrawer drawer(renderer, images, texts);
        engine::Runtime rt;
        engine::setUpRuntime(rt);
        engine::Scene& scene = rt.newScene("bench");
        fillScene(scene, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));

        // Must be set before the loop: both the drawing and SDL_RenderReadPixels work on the
        // current target.
        SDL_SetRenderTarget(renderer, target);
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        // No frame is drawn before this point, so the first timed frame is also the scene's first.
        for (auto _ : state) {
            drawer.draw(scene, {0, 0, 1920, 1080, 1});
            // Reading a pixel back waits until the frame is really drawn.
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
            images.endFrame();
            texts.endFrame();
            benchmark::DoNotOptimize(pixel);
        }
        // A rate divides the count by the elapsed time: 300 frames in 2 seconds show as 150.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}
// The arguments are sprites, then texts. Wall time is used because waiting for the GPU takes
// little processor time.
BENCHMARK(BM_DrawFrame)->Args({2000, 200})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

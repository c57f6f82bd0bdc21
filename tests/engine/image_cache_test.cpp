// How sprite pictures are sized for rasterising.
#include "engine/backend/sdl/image_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

// A quarter octave is a factor of 2^(1/4), about 1.189, so rounding up to the next step never
// overshoots the wanted scale by more than the 1.19 allowed below. The wanted scale grows by 7% a
// turn, less than one step, so the results must also never go down.
TEST(ImageCache, RasterScalesStepByQuarterOctavesAtOrAboveTheWanted) {
    float previous = 0;
    for (float wanted = 0.05f; wanted < 20; wanted *= 1.07f) {
        float b = engine::ImageCache::bucketScale(wanted);
        // The small slack allows for float rounding when the wanted scale sits right on a step.
        EXPECT_GE(b, wanted * 0.9999f) << wanted;
        EXPECT_LT(b, wanted * 1.19f) << wanted;
        EXPECT_GE(b, previous) << wanted;
        previous = b;
    }
    EXPECT_FLOAT_EQ(engine::ImageCache::bucketScale(1), 1);
    EXPECT_FLOAT_EQ(engine::ImageCache::bucketScale(0.5f), 0.5f);
    // A slow scale tween passes through few sizes.
    std::set<float> sizes;
    // Between 1 and 2 the steps are about 1, 1.19, 1.41, 1.68 and 2: five sizes for some hundred
    // wanted scales.
    for (float s = 1; s <= 2; s += 0.01f)
        sizes.insert(engine::ImageCache::bucketScale(s));
    EXPECT_LE(sizes.size(), 5u);
}

// A picture file changed on disk (a modder's edit, then F5) is read again when next drawn.
TEST(ImageCache, ARereadFileIsDrawnInItsNewForm) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("termfield-images-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the cache reads it.
    auto svg = [&](int w, int h) {
        std::ofstream(dir / "box.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#c04020\"/></svg>";
    };
    svg(4, 4);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        // The inner block makes the cache go away before the renderer it was given is destroyed.
        engine::ImageCache cache(renderer, dir, ""); // no raster cache on disk
        auto id = cache.fileId("box.svg");
        // The box asks for factors of 8 / 4 = 2 across and 6 / 4 = 1.5 down; the height of 8
        // expected below shows that the larger one is used.
        auto* before = cache.get(id, 8, 6);
        ASSERT_TRUE(before);
        EXPECT_EQ(before->h, 8) << "a 4 x 4 picture drawn at twice its size";
        svg(8, 6);
        // The second name was never asked of the cache, and naming it must do no harm.
        cache.reread({"box.svg", "never-drawn.svg"});
        EXPECT_EQ(cache.fileId("box.svg"), id) << "the id stays";
        auto* after = cache.get(id, 8, 6);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->w, 8);
        EXPECT_EQ(after->h, 6) << "the new 8 x 6 picture at its own size";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    fs::remove_all(dir);
}

} // namespace

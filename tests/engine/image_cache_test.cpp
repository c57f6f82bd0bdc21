// How sprite pictures are sized for rasterising.
#include "engine/backend/sdl/image_cache.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ImageCache, RasterScalesStepByQuarterOctavesAtOrAboveTheWanted) {
    float previous = 0;
    for (float wanted = 0.05f; wanted < 20; wanted *= 1.07f) {
        float b = engine::ImageCache::bucketScale(wanted);
        EXPECT_GE(b, wanted * 0.9999f) << wanted;
        EXPECT_LT(b, wanted * 1.19f) << wanted;
        EXPECT_GE(b, previous) << wanted;
        previous = b;
    }
    EXPECT_FLOAT_EQ(engine::ImageCache::bucketScale(1), 1);
    EXPECT_FLOAT_EQ(engine::ImageCache::bucketScale(0.5f), 0.5f);
    // A slow scale tween passes through few sizes.
    std::set<float> sizes;
    for (float s = 1; s <= 2; s += 0.01f)
        sizes.insert(engine::ImageCache::bucketScale(s));
    EXPECT_LE(sizes.size(), 5u);
}

} // namespace

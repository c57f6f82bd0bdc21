// Rasterised sprites kept on disk: found again by a later start, made anew when the SVG
// changed or the file is damaged, and never in the way when the folder cannot be used.
#include "engine/backend/sdl/raster_cache.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::RasterCache;

// The RasterCacheTest cases draw small SVGs through a RasterCache on a folder of their own and
// read its counts to learn whether a picture was rasterised or came from disk. get() builds a new
// cache for each call, so only what lies in the folder carries over to the next one. A test
// therefore fills the folder with one call, alters the SVG, the size or the stored file, and calls
// again. The DeclaredSvgSize cases need no cache: they check the size read from the SVG text
// against fixed values and against what SDL_image makes of the game's sprites.
std::string squareSvg(const char* colour) {
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">"
               "<rect x=\"4\" y=\"4\" width=\"24\" height=\"24\" fill=\"") +
           colour + "\"/></svg>";
}

// The RGBA of the pixel at (x, y).
std::uint32_t pixel(SDL_Surface* s, int x, int y) {
    // The pitch is the length of a row in bytes and may be more than four times the width, so rows
    // are found by pitch and only the column by 4 bytes a pixel.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    const Uint8* p = row + x * 4;
    // Joining the bytes by shifts gives the same number on any byte order: ff 00 00 ff becomes
    // 0xff0000ff, opaque red.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("termfield-raster-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind and process ids come round again; an old
        // picture in it would turn an expected rasterising into a load from disk.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A picture through a fresh cache (as a new start would), its centre pixel and the counts.
    struct Got {
        std::uint32_t centre = 0;
        int w = 0, h = 0;
        RasterCache::Counts counts;
    };
    Got get(const std::string& svg, const fs::path& dir, int w = 64, int h = 64) {
        RasterCache cache(dir);
        Got g;
        SDL_Surface* s = cache.picture(svg, w, h);
        // ASSERT_TRUE would not compile in a function that returns a value, so a missing picture
        // is reported here and the zeros in Got are returned.
        EXPECT_TRUE(s);
        if (s) {
            // At 64x64 the rectangle of squareSvg covers 8 to 56 in both directions, so the centre
            // at (32, 32) lies well inside the fill.
            g.centre = pixel(s, s->w / 2, s->h / 2);
            g.w = s->w;
            g.h = s->h;
            // The caller owns the surface, so everything needed from it is copied into Got first.
            SDL_FreeSurface(s);
        }
        g.counts = cache.counts();
        return g;
    }
    // Meant for a folder with a single .runs file: with several, the last one listed wins, and
    // with none the path is empty.
    fs::path onlyFile() const {
        fs::path found;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".runs") found = e.path();
        return found;
    }

    fs::path dir_;
};

TEST_F(RasterCacheTest, ALaterStartLoadsTheSamePixelsFromDisk) {
    std::string svg = squareSvg("#ff0000");
    Got first = get(svg, dir_);
    EXPECT_EQ(first.counts.rasterised, 1);
    EXPECT_EQ(first.centre, 0xff0000ffu);
    Got second = get(svg, dir_);
    EXPECT_EQ(second.counts.rasterised, 0);
    EXPECT_EQ(second.counts.fromDisk, 1);
    EXPECT_EQ(second.centre, first.centre);
    EXPECT_EQ(second.w, 64);
    // Another size is another picture.
    Got bigger = get(svg, dir_, 128, 128);
    // The 64x64 picture of the same SVG is on disk by now, so this count shows that the size is
    // part of what a stored picture is matched by.
    EXPECT_EQ(bigger.counts.rasterised, 1);
    EXPECT_EQ(bigger.w, 128);
}

TEST_F(RasterCacheTest, AChangedSvgIsRasterisedAgain) {
    get(squareSvg("#ff0000"), dir_);
    Got changed = get(squareSvg("#00ff00"), dir_);
    // The red picture is still in the folder at the same size; only the SVG text tells the two
    // apart.
    EXPECT_EQ(changed.counts.rasterised, 1);
    EXPECT_EQ(changed.counts.fromDisk, 0);
    EXPECT_EQ(changed.centre, 0x00ff00ffu);
}

TEST_F(RasterCacheTest, ADamagedFileIsRasterisedAgainAndMended) {
    struct Damage {
        const char* what;
        void (*apply)(const fs::path&);
    } damages[] = {
        {"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::trunc).flush(); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 7); }},
        {"a pixel changed",
         [](const fs::path& f) {
             // Opening for reading and writing keeps the contents, so one byte can be replaced in
             // place; writing alone would empty the file first.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) - 2));
             io.put('\x5a');
         }},
        {"a run made longer than its row",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(24);
             io.put('\xff');
         }},
        {"another size in the header",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(8);
             io.put('\x7f');
         }},
        {"not ours",
         [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "GIF89a and more bytes here"; }},
    };
    std::string svg = squareSvg("#3366cc");
    // This first call also puts the file there for the first damage to work on.
    std::uint32_t want = get(svg, dir_).centre;
    for (const Damage& d : damages) {
        fs::path file = onlyFile();
        ASSERT_FALSE(file.empty()) << d.what;
        d.apply(file);
        // This call has to notice the damage, rasterise and store the picture again, which also
        // leaves a sound file for the next round.
        Got again = get(svg, dir_);
        EXPECT_EQ(again.counts.rasterised, 1) << d.what;
        EXPECT_EQ(again.centre, want) << d.what;
        EXPECT_EQ(again.w, 64) << d.what;
        EXPECT_EQ(get(svg, dir_).counts.fromDisk, 1) << d.what << ": written anew";
    }
}

TEST_F(RasterCacheTest, AFolderThatCannotBeUsedOnlyCostsTheRasterising) {
    // A plain file where the folder should be: nothing can be read from or written there.
    fs::create_directories(dir_);
    fs::path blocked = dir_ / "blocked";
    std::ofstream(blocked) << "not a folder";
    std::string svg = squareSvg("#ff0000");
    // Three ways to have no folder: the path is a plain file, its parent is a plain file, or the
    // path is empty.
    for (const fs::path& dir : {blocked, blocked / "below", fs::path()}) {
        // The second start rasterises as well, which shows that the first one stored nothing it
        // could find.
        for (int start = 0; start < 2; ++start) {
            Got g = get(svg, dir);
            EXPECT_EQ(g.counts.rasterised, 1) << dir;
            EXPECT_EQ(g.centre, 0xff0000ffu) << dir;
        }
    }
}

TEST(DeclaredSvgSize, ReadsPlainSizesAndLeavesTheRestToTheRasteriser) {
    // A size counts as plain when width and height are both whole numbers, with or without px, or
    // when neither is given and the viewBox supplies them. A width of 10 alone beside a viewBox of
    // 10 by 20 gives no size, and neither do percentages, millimetres or fractions.
    struct Case {
        const char* root;
        int w, h; // 0: not declared plainly
    } cases[] = {
        {"<svg width=\"128\" height=\"96\" viewBox=\"0 0 64 48\">", 128, 96},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width='40px' height='20px'>", 40, 20},
        {"<svg viewBox=\"0 0 110 95\">", 110, 95},
        {"<svg viewBox=\"0,0,30,10\">", 30, 10},
        {"<svg\n  height=\"12\"\n  width=\"100\">", 100, 12},
        {"<?xml version=\"1.0\"?><!-- <svgx width=\"1\"> --><svg width=\"8\" height=\"9\">", 8, 9},
        {"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 10 10\">", 0, 0},
        {"<svg width=\"10mm\" height=\"10mm\">", 0, 0},
        {"<svg width=\"10.5\" height=\"10\">", 0, 0},
        {"<svg width=\"10\" viewBox=\"0 0 10 20\">", 0, 0},
        {"<svg stroke-width=\"3\" xheight=\"4\">", 0, 0},
        {"<svg>", 0, 0},
        {"not an svg", 0, 0},
    };
    for (const Case& c : cases) {
        auto size = engine::declaredSvgSize(std::string(c.root) + "</svg>");
        if (c.w == 0) {
            EXPECT_FALSE(size) << c.root;
        } else {
            ASSERT_TRUE(size) << c.root;
            EXPECT_EQ(size->w, c.w) << c.root;
            EXPECT_EQ(size->h, c.h) << c.root;
        }
    }
}

TEST(DeclaredSvgSize, AgreesWithTheRasteriserOnEveryGameSprite) {
    int checked = 0;
    for (auto& e : fs::recursive_directory_iterator(fs::path(TERMFIELD_CONTENT_DIR) / "sprites")) {
        if (e.path().extension() != ".svg") continue;
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as the declaration of a function.
        std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto size = engine::declaredSvgSize(svg);
        if (!size) continue; // left to the rasteriser, which is always right
        // The stream reads straight from the string's memory, so svg must outlive it.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        // Zero for width and height asks for the picture at its own size.
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        ASSERT_TRUE(s) << e.path();
        EXPECT_EQ(size->w, s->w) << e.path();
        EXPECT_EQ(size->h, s->h) << e.path();
        SDL_FreeSurface(s);
        ++checked;
    }
    // Without this the test would pass with nothing compared, for instance if declaredSvgSize
    // never found a size.
    EXPECT_GT(checked, 50);
}

} // namespace

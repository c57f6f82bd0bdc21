/*
 * Turns SVG text into RGBA32 surfaces, going through a disk cache of run-length packed pixels.
 * picture() builds a file name from the content and size asked for, tries read(), and on a miss
 * rasterises and hands the surface to write(). read() and write() must agree on the header, the
 * run layout and hashOf(), which serves both file names and checksums. declaredSvgSize() stands
 * apart: it finds a drawing's natural size from the text alone.
 */
#include "engine/backend/sdl/raster_cache.h"

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

#include <SDL2/SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

constexpr char kMagic[8] = {'T', 'F', 'R', 'A', 'S', 'T', 'E', 'R'};
// The largest declared side accepted, 16384.
constexpr int kMaxSide = 1 << 14;

// The file: magic, width, height, a checksum of the rest, then the RGBA32 pixels row after
// row as runs: a byte (run length - 1) and the pixel's four bytes. Sprites are flat-coloured
// drawings, so runs make the files about eight times smaller than plain pixels, and quicker
// to read back.
struct Header {
    char magic[8];
    std::uint32_t w, h;
    std::uint64_t checksum;
};
// 8 + 4 + 4 + 8 bytes: no padding may slip in, since it would be written to the file too.
static_assert(sizeof(Header) == 24);
constexpr std::size_t kRunBytes = 5;
constexpr std::size_t kLongestRun = 256;

// A whole, non-negative number with an optional "px" after it ("128", "128px", "128.0").
std::optional<int> wholePixels(std::string v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.pop_back();
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // The whole text must have been consumed, so "50%" fails at the percent sign. Written as !(d
    // >= 1), the test also refuses NaN.
    if (end != v.c_str() + v.size() || !(d >= 1) || d > kMaxSide || d != std::floor(d)) return std::nullopt;
    return static_cast<int>(d);
}

// The value of attribute `name` in the tag text, if present.
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // A space is required before the name, so asking for "width" does not stop at
        // "stroke-width".
        bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

} // namespace

// Reads text rather than parsing XML, and gives nothing whenever the size is not plain, so the
// caller can fall back to the rasteriser.
std::optional<SvgSize> declaredSvgSize(const std::string& svg) {
    std::size_t at = 0;
    for (;; ++at) {
        at = svg.find("<svg", at);
        if (at == std::string::npos) return std::nullopt;
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        // Skips longer names that merely begin with "<svg", such as a prefixed "<svg:rect".
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
    }
    std::size_t end = svg.find('>', at);
    if (end == std::string::npos) return std::nullopt;
    // The tag text starts just after "<svg", so it keeps the space that attribute() needs before
    // the first name.
    std::string tag = svg.substr(at + 4, end - at - 4);
    std::optional<std::string> w = attribute(tag, "width"), h = attribute(tag, "height");
    if (w && h) {
        auto pw = wholePixels(*w), ph = wholePixels(*h);
        if (pw && ph) return SvgSize{*pw, *ph};
        return std::nullopt;
    }
    if (w || h) return std::nullopt; // one side from the viewBox: leave it to the rasteriser
    std::optional<std::string> box = attribute(tag, "viewBox");
    if (!box) return std::nullopt;
    for (char& c : *box)
        if (c == ',') c = ' ';
    double x = 0, y = 0, bw = 0, bh = 0;
    char rest = 0;
    // The final %c catches anything left over: "0 0 64 48" yields 4 values and passes, while a
    // fifth item makes it 5 and is refused.
    if (std::sscanf(box->c_str(), "%lf %lf %lf %lf %c", &x, &y, &bw, &bh, &rest) != 4) return std::nullopt;
    // to_string writes six decimals, so 64 becomes "64.000000" and passes as whole, while 64.5 is
    // refused.
    auto pw = wholePixels(std::to_string(bw)), ph = wholePixels(std::to_string(bh));
    if (pw && ph) return SvgSize{*pw, *ph};
    return std::nullopt;
}

std::filesystem::path RasterCache::defaultDir() {
    // The version of the library loaded at run time, not the one compiled against, so replacing
    // the library by another version leads to a fresh folder.
    const SDL_version* v = IMG_Linked_Version();
    char name[48];
    std::snprintf(name, sizeof name, "sprites-2-img%d.%d.%d", v->major, v->minor, v->patch);
    return paths::cacheDir() / name;
}

// A change here makes the stored files useless, as both their names and their checksums depend on
// it.
std::uint64_t RasterCache::hashOf(const void* data, std::size_t size) {
    // The FNV-1a step on eight bytes at a time: quick, and plenty to tell a few hundred
    // pictures apart and to notice a damaged file.
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // memcpy reads the word whatever the alignment of the data.
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    // The bytes past the last full word go in one by one: 19 bytes make two words and three single
    // steps.
    for (; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The name carries the size asked for, not the size that came out, because a lookup knows nothing
// but the request. The SVG's byte count joins the hash to make a mix-up less likely still.
std::filesystem::path RasterCache::fileFor(const std::string& svg, int w, int h) const {
    char name[80];
    std::snprintf(name, sizeof name, "%016llx-%zu-%dx%d.runs",
                  static_cast<unsigned long long>(hashOf(svg.data(), svg.size())), svg.size(), w, h);
    return dir_ / name;
}

// Gives null for anything unexpected, which picture() treats as a miss. The surface returned
// belongs to the caller.
SDL_Surface* RasterCache::read(const std::filesystem::path& file, int w, int h) const {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    auto size = static_cast<std::size_t>(in.tellg());
    // Opening at the end gave the length, and the runs after the header must fill a whole number
    // of 5-byte records.
    if (size < sizeof(Header) || (size - sizeof(Header)) % kRunBytes != 0) return nullptr;
    in.seekg(0);
    Header head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return nullptr;
    // The rasteriser keeps the picture's shape, so one side may come out below the size asked.
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.w == 0 || head.h == 0 ||
        head.w > static_cast<std::uint32_t>(w) || head.h > static_cast<std::uint32_t>(h))
        return nullptr;
    std::string runs(size - sizeof(Header), '\0');
    if (!in.read(runs.data(), static_cast<std::streamsize>(runs.size()))) return nullptr;
    // The checksum covers the runs but not the header, so the width and height still have to be
    // tested against the runs while unpacking.
    if (hashOf(runs.data(), runs.size()) != head.checksum) return nullptr;

    int pw = static_cast<int>(head.w), ph = static_cast<int>(head.h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    bool whole = true;
    std::size_t r = 0;
    for (int y = 0; y < ph && whole; ++y) {
        char* row = static_cast<char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < pw;) {
            if (r + kRunBytes > runs.size()) {
                whole = false;
                break;
            }
            // The byte holds the length less one: 0 means 1 pixel and 255 means 256.
            int count = static_cast<unsigned char>(runs[r]) + 1;
            // Without this test a wrong width would let memcpy write past the row.
            if (count > pw - x) { // runs never cross a row's end
                whole = false;
                break;
            }
            for (int i = 0; i < count; ++i, ++x)
                std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, runs.data() + r + 1, 4);
            r += kRunBytes;
        }
    }
    SDL_UnlockSurface(s);
    // Both too few and too many runs mean the file does not match its header.
    if (!whole || r != runs.size()) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Expects four bytes per pixel, which picture() ensures by converting first. A row of 300 equal
// pixels becomes runs of 256 and 44, stored as 255 and 43: 10 bytes in place of 1200. Runs end
// with the row, as read() demands.
void RasterCache::write(const std::filesystem::path& file, SDL_Surface* s) {
    // Room for the header is kept at the front and filled in last, when the checksum of the runs
    // can be computed.
    std::string data(sizeof(Header), '\0');
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const char* row = static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w;) {
            int count = 1;
            while (x + count < s->w && count < static_cast<int>(kLongestRun) &&
                   std::memcmp(row + static_cast<std::ptrdiff_t>(x) * 4,
                               row + static_cast<std::ptrdiff_t>(x + count) * 4, 4) == 0)
                ++count;
            data.push_back(static_cast<char>(count - 1));
            data.append(row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            x += count;
        }
    }
    SDL_UnlockSurface(s);
    Header head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.w = static_cast<std::uint32_t>(s->w);
    head.h = static_cast<std::uint32_t>(s->h);
    head.checksum = hashOf(data.data() + sizeof(Header), data.size() - sizeof(Header));
    std::memcpy(data.data(), &head, sizeof head);
    // A failed write costs nothing but the cached copy; warned_ limits the message to one per
    // cache object.
    if (!paths::writeAtomically(file, data) && !warned_) {
        warned_ = true;
        log::warning("cannot keep rasterised sprites in " + dir_.string() +
                     "; they are rasterised again at every start");
    }
}

SDL_Surface* RasterCache::picture(const std::string& svg, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    std::filesystem::path file;
    if (!dir_.empty()) {
        file = fileFor(svg, w, h);
        if (SDL_Surface* cached = read(file, w, h)) {
            ++counts_.fromDisk;
            return cached;
        }
    }
    // The stream points into svg without copying it, so the text must stay unchanged until the
    // close below. The loader leaves the stream open, hence the explicit close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    ++counts_.rasterised;
    SDL_Surface* s = raw;
    // The rasteriser may use another pixel layout; callers and write() count on RGBA32.
    if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return nullptr;
    }
    if (!dir_.empty()) write(file, s);
    return s;
}

} // namespace engine

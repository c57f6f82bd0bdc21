// Finds the font every text of the game is drawn with: one that has Chinese characters as
// well as Latin ones, looked up through fontconfig (WenQuanYi Micro Hei first, then Noto CJK).
// A browser build has no fontconfig: it carries its font in its packed files (kWebFont).
#pragma once

#include <optional>
#include <string>

namespace engine {

struct FontFile {
    std::string path;
    int index = 0; // face inside a collection (.ttc)
};

#ifdef __EMSCRIPTEN__
// Where the web build packs the game's font (cut down to the characters the content uses).
inline constexpr const char* kWebFont = "/fonts/termfield-cjk.ttf";
#endif

// The font file, or nothing with a message that names the Debian packages to install.
std::optional<FontFile> findCjkFont(std::string& error);

} // namespace engine

// Finds the font every text of the game is drawn with: one that has Chinese characters as
// well as Latin ones, looked up through fontconfig (WenQuanYi Micro Hei first, then Noto CJK).
#pragma once

#include <optional>
#include <string>

namespace engine {

struct FontFile {
    std::string path;
    int index = 0; // face inside a collection (.ttc)
};

// The font file, or nothing with a message that names the Debian packages to install.
std::optional<FontFile> findCjkFont(std::string& error);

} // namespace engine

/*
 * Picks the font file for the game's text, with one findCjkFont() per platform: the browser build
 * tests a fixed packed path, the others query fontconfig. There, match() is tried with one family
 * after another, and its first font that covers the sample characters wins. On failure both return
 * nothing and fill `error`, which is left untouched on success.
 */
#include "engine/backend/sdl/font_locator.h"

#ifdef __EMSCRIPTEN__

#include <filesystem>

namespace engine {

std::optional<FontFile> findCjkFont(std::string& error) {
    std::error_code ec;
    // The overload taking `ec` reports a failed lookup as false instead of throwing, so it ends in
    // the message below.
    if (std::filesystem::is_regular_file(kWebFont, ec)) return FontFile{kWebFont, 0};
    error = std::string("the page's packed files hold no font at ") + kWebFont +
            "; rebuild the page with scripts/web";
    return std::nullopt;
}

} // namespace engine

#else

#include <fontconfig/fontconfig.h>

namespace engine {

namespace {

// The characters every game text needs: Chinese and Latin.
constexpr FcChar32 kNeeded[] = {0x4E2D /* 中 */, 0x6587 /* 文 */, 'A', 'z', '0'};

// A null family leaves only the language to match on, which is the last resort in findCjkFont().
std::optional<FontFile> match(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    std::optional<FontFile> out;
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    int index = 0;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(found, FC_CHARSET, 0, &chars) == FcResultMatch) {
        // Fontconfig answers with its nearest font even when the wanted family is not installed,
        // so the characters themselves are checked.
        bool covers = true;
        for (FcChar32 c : kNeeded)
            covers = covers && FcCharSetHasChar(chars, c);
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        if (covers) out = FontFile{reinterpret_cast<const char*>(file), index};
    }
    // `file` and `chars` point into `found`; the path was copied into FontFile's string above, so
    // the pattern can go now.
    FcPatternDestroy(found);
    return out;
}

} // namespace

std::optional<FontFile> findCjkFont(std::string& error) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        error = "fontconfig could not load its configuration; install the Debian package fontconfig";
        return std::nullopt;
    }
    std::optional<FontFile> found;
    for (const char* family :
         {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans CJK JP", (const char*)nullptr})
        if ((found = match(config, family))) break;
    FcConfigDestroy(config);
    if (!found)
        error =
            "no font with Chinese characters was found (looked up through fontconfig); install the Debian "
            "package fonts-wqy-microhei (or fonts-noto-cjk)";
    return found;
}

} // namespace engine

#endif

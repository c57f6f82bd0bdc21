/*
 * Picks a decoder by the file's extension, decodes the file for real and throws the result away,
 * returning the reason if that fails. The constructor starts SDL audio, the image library and the
 * mixer, and notes in flags which of them came up, for the destructor to undo. Pictures do not
 * depend on the mixer: if it is missing, they are still checked, while sounds pass with an empty
 * answer.
 */
#include "engine/backend/sdl/asset_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace engine {

namespace {
constexpr int kProbeSide = 64; // an SVG is rasterised at this size to see that it draws

// Changes A to Z alone, whatever the locale, so ".PNG" and ".png" take the same branch in
// problem().
std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

// An SVG cut short still parses as far as it goes; its root element must close.
bool svgComplete(const std::string& text) {
    // A final newline is allowed, but anything else after the closing tag, even a comment, makes
    // the document count as incomplete.
    std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || text.find("<svg") == std::string::npos) return false;
    return std::string_view(text.data(), end + 1).ends_with("</svg>");
}
} // namespace

AssetDecoder::AssetDecoder() {
    // The silent driver: checking never opens the machine's sound device.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    sdl_ = SDL_Init(SDL_INIT_AUDIO) == 0;
    image_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!sdl_) {
        soundUnavailable_ = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    mixer_ = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!mixer_) soundUnavailable_ = Mix_GetError();
}

AssetDecoder::~AssetDecoder() {
    // The device is closed before the mixer's decoders are unloaded, and SDL goes last because the
    // others sit on it.
    if (mixer_) Mix_CloseAudio();
    Mix_Quit();
    if (image_) IMG_Quit();
    if (sdl_) SDL_Quit();
}

std::string AssetDecoder::problem(const std::filesystem::path& file) {
    const std::string ext = lowerExtension(file);
    if (ext == ".svg") {
        std::ifstream in(file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        if (!in && !in.eof()) return "cannot be read";
        if (!svgComplete(text)) return "is not a whole SVG document (its <svg> element does not close)";
        // The stream reads straight from `text` without a copy, so `text` must outlive it. The SVG
        // loader does not close the stream, hence the close below on both outcomes.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, kProbeSide, kProbeSide) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) return std::string("cannot be drawn as SVG: ") + IMG_GetError();
        SDL_FreeSurface(s);
        return "";
    }
    if (ext == ".png") {
        SDL_Surface* s = IMG_Load(file.string().c_str());
        if (!s) return std::string("cannot be read as PNG: ") + IMG_GetError();
        SDL_FreeSurface(s);
        return "";
    }
    if (ext == ".wav" || ext == ".ogg") {
        if (!mixer_) return ""; // soundsUnchecked() says why, once
        Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
        if (!c)
            return std::string("cannot be decoded as ") + (ext == ".wav" ? "WAV" : "Ogg Vorbis") + ": " +
                   Mix_GetError();
        Mix_FreeChunk(c);
        return "";
    }
    return "";
}

} // namespace engine

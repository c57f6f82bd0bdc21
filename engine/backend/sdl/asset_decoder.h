// Decodes content files the way the window backend does when it shows or plays them, without
// a window or a sound device: pictures (SVG rasterised, PNG) through SDL_image, sounds (WAV,
// Ogg Vorbis) through SDL_mixer on its silent driver. --check uses it, so a corrupt file is
// found before a player meets it as a missing sprite or a silent cue.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class AssetDecoder {
public:
    AssetDecoder();
    ~AssetDecoder();
    AssetDecoder(const AssetDecoder&) = delete;
    AssetDecoder& operator=(const AssetDecoder&) = delete;

    // Why the file cannot be decoded; empty when it decodes (or is of a kind not decoded here).
    std::string problem(const std::filesystem::path& file);
    // Why sounds are not decoded here (no silent mixer on this machine); empty when they are.
    const std::string& soundsUnchecked() const { return soundUnavailable_; }

private:
    bool sdl_ = false, image_ = false, mixer_ = false;
    std::string soundUnavailable_; // why sounds cannot be decoded on this machine
};

} // namespace engine

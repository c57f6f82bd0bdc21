// Where the game keeps the player's files: settings in the config directory, achievements
// and screenshots in the data directory, rasterised sprites in the cache directory (XDG base
// directories, with the usual fallbacks).
#pragma once

#include <filesystem>
#include <string>

namespace engine::paths {

std::filesystem::path configDir(); // $XDG_CONFIG_HOME/termfield or ~/.config/termfield
std::filesystem::path dataDir();   // $XDG_DATA_HOME/termfield or ~/.local/share/termfield
std::filesystem::path cacheDir();  // $XDG_CACHE_HOME/termfield or ~/.cache/termfield

// Writes text to path through a temporary file and a rename (files::replaceFile), so a crash
// midway never leaves a half-written file behind and a symlink stays a link to the new text.
// Creates missing parent directories. False on failure, with the
// reason in `why` when given.
bool writeAtomically(const std::filesystem::path& path, const std::string& text, std::string* why = nullptr);

} // namespace engine::paths

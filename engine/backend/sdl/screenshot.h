// Writing what a render target holds as a PNG.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// Reads the whole of `target` (a render-target texture) and writes it as an opaque PNG into
// an existing folder. False with the reason on failure (a failed write leaves no partial file).
bool writeScreenshot(SDL_Renderer* renderer, SDL_Texture* target, const std::string& file,
                     std::string& error);

// A screenshot file in `folder` (made when missing) named after the local time to the
// millisecond, "termfield-20260101-120000-123.png"; a name already taken gets "-2", "-3", ...
// Empty, with the reason, when the folder cannot be made.
std::filesystem::path freshScreenshotFile(const std::filesystem::path& folder, std::string& error);

} // namespace engine

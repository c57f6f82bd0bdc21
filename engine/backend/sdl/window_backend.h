// The window backend: an SDL2 window that draws the scene's presentation state, plays its
// sounds and reads the mouse and touch screen.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/backend.h"

namespace engine {

class Library;

struct WindowOptions {
    bool fullscreen = false;
    bool touch = false;
    bool hiddenWindow = false; // render without showing a window (screenshots in CI)
};

// Null, with the reason in `error`, when no window can be made.
std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options, Library& library, std::string& error);

} // namespace engine

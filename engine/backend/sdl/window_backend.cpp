#include "engine/backend/sdl/window_backend.h"

namespace engine {

std::unique_ptr<Backend> makeWindowBackend(const WindowOptions&, Library&, std::string& error) {
    error = "the window backend is not available in this build; run with --headless";
    return nullptr;
}

} // namespace engine

#include "engine/backend/headless/headless_backend.h"

#include "engine/core/runtime.h"

namespace engine {

void HeadlessBackend::pollInput(Runtime& runtime) {
    runtime.input().beginFrame();
    Display& display = runtime.display();
    if (display.wanted) display.fullscreen = *display.wanted;
    display.wanted.reset();
    // After the wish: a recording's screen changes say what the window really did.
    if (script_) script_->apply(runtime, runtime.time().unscaledTime);
}

} // namespace engine

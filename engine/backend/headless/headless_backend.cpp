#include "engine/backend/headless/headless_backend.h"

#include "engine/core/runtime.h"

namespace engine {

void HeadlessBackend::pollInput(Runtime& runtime) {
    runtime.input().beginFrame();
    if (script_) script_->apply(runtime, runtime.time().unscaledTime);
    Display& display = runtime.display();
    if (display.wanted) display.fullscreen = *display.wanted;
    display.wanted.reset();
}

} // namespace engine

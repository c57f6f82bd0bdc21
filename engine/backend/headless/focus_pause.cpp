/*
 * Freezes time by saving the time scale and setting it to 0, then puts the saved scale back when
 * focus returns.
 */
#include "engine/backend/headless/focus_pause.h"

#include "engine/core/runtime.h"

namespace engine {

void FocusPause::lost(Runtime& runtime) {
    runtime.input().focusLost = true;
    // A gain already marked means this loss came after it; the recorder writes them in that order.
    runtime.input().focusLostLast = runtime.input().focusGained;
    Scene* scene = runtime.scene();
    // A repeated loss must not save the 0 set here as the scale to restore.
    if (scene && scene->pauseOnFocusLoss && !paused_) {
        paused_ = true;
        scaleBefore_ = runtime.time().timeScale;
        runtime.time().timeScale = 0;
    }
}

void FocusPause::gained(Runtime& runtime) {
    runtime.input().focusGained = true;
    runtime.input().focusLostLast = false;
    if (!paused_) return;
    paused_ = false;
    if (runtime.time().timeScale == 0 && !runtime.time().pausedByGame)
        runtime.time().timeScale = scaleBefore_;
}

} // namespace engine

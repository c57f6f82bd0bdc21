#include "engine/ui/press_router.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

void PressRouter::route(const Input& input, bool overUi) {
    world_ = input;
    for (int i = 0; i < 2; ++i) {
        const ButtonState& raw = input.buttons[i];
        // A press decides; a button that is up and did not just go up owns nothing any more.
        if (raw.pressed)
            uiOwns_[i] = overUi;
        else if (!raw.held && !raw.released)
            uiOwns_[i] = false;
        if (uiOwns_[i]) world_.buttons[i] = ButtonState{};
    }
}

void PressRouter::inputStep(const Input& input) {
    UiPointer* ui = scene_.system<UiPointer>();
    route(input, ui && ui->pointerOverUi());
}

const Input& worldInput() {
    Runtime* rt = Runtime::current();
    Scene* scene = rt ? rt->scene() : nullptr;
    PressRouter* router = scene ? scene->system<PressRouter>() : nullptr;
    if (router) return router->world();
    static const Input none;
    return rt ? rt->input() : none;
}

} // namespace engine

#include "demos/showcase_beat.h"

#include "engine/content/validator.h"

namespace demos {

engine::Sequence ShowcaseBeat::beat() {
    // Ends with the object's deactivation; OnEnable starts a fresh one.
    for (;;) {
        co_await engine::seconds(interval);
        if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
        ++beats;
    }
}

void ShowcaseBeat::validate(engine::Validator& v) const {
    v.require(interval > 0, "expected an interval of more than 0 seconds");
}

} // namespace demos

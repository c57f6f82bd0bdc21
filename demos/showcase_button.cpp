/*
 * Counts presses and passes each on to a text and an animator, skipping whichever is absent.
 */
#include "demos/showcase_button.h"

#include <string>

namespace demos {

void ShowcaseButton::Press() {
    ++presses;
    if (engine::Text* text = status.get())
        text->text = "按了 " + std::to_string(presses) + " 次 · pressed " + std::to_string(presses) + "×";
    if (engine::Animator* a = animator.get()) a->SetTrigger("Pop");
}

} // namespace demos

/*
 * Enters the demo component types in the engine's registry, and one button method under a text
 * name.
 */
#include "demos/register_demos.h"

#include "demos/demo_pieces.h"
#include "demos/showcase_beat.h"
#include "demos/showcase_button.h"

#include "engine/content/registry.h"

namespace demos {

void registerDemoComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<DemoCounter>();
    ComponentRegistry::add<DemoSpawner>();
    ComponentRegistry::add<DemoGoal>();
    ComponentRegistry::add<ShowcaseButton>();
    ComponentRegistry::add<ShowcaseBeat>();
    // The text is separate from the C++ name: renaming the method leaves it unchanged.
    ComponentRegistry::method<ShowcaseButton>("Press", &ShowcaseButton::Press);
}

} // namespace demos

// Registers the front end's components (menus, scene flow, language, tutorial, settings) and
// the operations that scene controls bind to.
#pragma once

namespace game {

void registerMenuComponents();

} // namespace game

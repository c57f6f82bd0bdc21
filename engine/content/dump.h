// The whole scene as JSON: how tests, benchmarks and bug reports see what the game did.
//   {"frame", "time", "objects": [{"id", "name", "tag", "active", "position" (world),
//     "scale" (local), "path", "parent", "components": {"Type": {field: value}}}]}
// Refs are written as the target's id (null when none or removed), templates by name.
#pragma once

#include "engine/content/fields.h"

namespace engine {

class Scene;
struct Time;

Json dumpScene(const Scene& scene, const Time& time);
Json dumpObject(const GameObject& object);

} // namespace engine

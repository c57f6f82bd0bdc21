// What seeds and crops share when they are carried over the field and set down.
#pragma once

#include "engine/content/asset.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace game {

class PlantGround;

// Removes the object a ref names, if any, and empties the ref.
void removeAndForget(engine::Scene& scene, engine::Ref<>& ref);

// The plot component of a touched object, or null when it is no plot.
PlantGround* plotOf(engine::GameObject* touched);

// Moves the placement preview to `at`, or spawns it there from `tmpl` showing the carried
// object's own picture.
void placePreview(engine::Ref<>& preview, const engine::TemplateRef& tmpl, engine::Vec3 at,
                  engine::GameObject& carried);

} // namespace game

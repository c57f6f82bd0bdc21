// Copies of templates and of live objects. The copy's root is named after the original
// followed by "(Clone)"; every ref that pointed inside the copied tree points at the matching
// new copy, refs to anything else are kept. Awake and OnEnable run inside the call.
#pragma once

#include "engine/content/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

GameObject* instantiate(Scene& scene, const GameObject& original, GameObject* parent = nullptr);
GameObject* instantiate(Scene& scene, const GameObject& original, Vec3 worldPosition,
                        GameObject* parent = nullptr);
// A missing template (none) gives null, so callers skip it like any missing object.
GameObject* instantiate(Scene& scene, const TemplateRef& tmpl, GameObject* parent = nullptr);
GameObject* instantiate(Scene& scene, const TemplateRef& tmpl, Vec3 worldPosition,
                        GameObject* parent = nullptr);

} // namespace engine

// What seeds and crops share when they stand on a plot, are carried over the field and are
// set down.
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

// The tile or plot the hand touches while it carries `object`; null when `object` is not
// carried or the hand touches nothing.
engine::GameObject* touchedWhileCarried(const engine::GameObject& object);

// A seed or crop is touchable (its collider on) exactly while it stands on a plot.
void touchableWhileStanding(engine::GameObject& object, bool standing);

// A seed or crop set down on `plot` by the hand (sown, planted, put back): the plot holds it,
// it stands at the plot's stand position, and in touch mode the hand parks.
void standOnPlot(PlantGround& plot, engine::GameObject& object);

} // namespace game

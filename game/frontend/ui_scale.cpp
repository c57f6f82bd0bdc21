/*
 * Keeps an object at the player's UI scale by applying only the ratio between the wanted factor
 * and the one held in `applied`, so an unchanged setting moves nothing.
 */
#include "game/frontend/ui_scale.h"

#include "engine/content/validator.h"
#include "engine/core/game_object.h"

#include "game/frontend/options.h"

#include <algorithm>
#include <string>

namespace game {

float UiScale::factor() const {
    return std::min(static_cast<float>(options::uiScalePercent()) / 100.0f, limit);
}

void UiScale::validate(engine::Validator& v) const {
    v.require(limit >= 1,
              "\"limit\" is the largest factor the piece grows to, at least 1, got " + std::to_string(limit));
}

void UiScale::apply() {
    float wanted = factor();
    if (wanted == applied) return;
    engine::GameObject& o = gameObject();
    // Going from 1.25 to 1.5 gives k = 1.2: an object 10 units from the pivot moves to 12, and its
    // scale grows by the same 1.2.
    float k = wanted / applied;
    // The pivot in the parent's space, where the local position lives.
    engine::Vec3 world{pivot.x, pivot.y, o.position().z};
    engine::Vec3 at = o.parent() ? o.parent()->toLocal(world) : world;
    engine::Vec3 p = o.localPosition.get();
    engine::Vec3 s = o.localScale.get();
    o.localPosition = {at.x + (p.x - at.x) * k, at.y + (p.y - at.y) * k, p.z};
    o.localScale = {s.x * k, s.y * k, s.z};
    applied = wanted;
}

} // namespace game

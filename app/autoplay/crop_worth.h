// How a sensible player weighs a crop: what its turret does to enemies and what it pays.
// Works on live crops and on crop templates alike (both are scene objects with a Plant).
#pragma once

namespace engine {
class GameObject;
class TemplateRef;
} // namespace engine

namespace app {

// Damage per second of the crop's turret with its bonuses, weighed by range and pierce, plus
// a little for health; 0 for an object without a Plant.
float defence(const engine::GameObject& crop);
// Coins the crop pays every term (rice), 0 for the others.
int termIncome(const engine::GameObject& crop);
// The crop template a seed template grows into, or null.
const engine::GameObject* cropOfSeed(const engine::TemplateRef& seed);
// The next level's template of a crop, or null when it cannot merge.
const engine::GameObject* nextLevelOf(const engine::GameObject& crop);

} // namespace app

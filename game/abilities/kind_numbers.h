// The numbers of each kind's ability, in one place: the rules use them and the info panels
// print them, so a panel cannot promise what a crop does not do. Index 0 is level 1.
#pragma once

namespace game::kinds {

// Bamboo, each term pass: 1 damage to each crop it pushes, and this much faster turrets.
inline constexpr float kBambooHurt = 1;
inline constexpr float kBambooSpeedUp[3] = {0.01f, 0.015f, 0.015f};
// Rice, coins each term pass.
inline constexpr int kRiceCoins[3] = {2, 5, 10};
// Corn, coins at every sale made while it stands.
inline constexpr int kCornCoins[3] = {3, 7, 15};
inline constexpr float kCornBurst[3] = {8, 16, 32};
// Wheat, at every sale: fire rate and damage for itself (level 2 its neighbours, level 3 all).
inline constexpr float kWheatBoost = 0.05f;
// Potato, when sold: heals every crop by 5 at level 1, fully from level 2; level 3 also this.
inline constexpr float kPotatoSmallHeal = 5;
inline constexpr float kPotatoShootCD = 0.15f;
inline constexpr float kPotatoDamage = 0.15f;
// Gourd charges per level.
inline constexpr int kGourdCharges[3] = {1, 1, 3};
// Sugarcane: the term's effect passes it asks for; a level-1 cane asks only every other term.
inline constexpr int kSugarcanePasses[3] = {2, 2, 3};
// Sowing a carrot seed heals moolis (health and maximum), by the mooli's level; sowing a mooli
// seed sharpens carrots, by the carrot's level. Level 3 spreads it to every crop.
inline constexpr float kMooliHeal[3] = {2, 4, 4};
inline constexpr float kCarrotDamage[3] = {0.1f, 0.2f, 0.2f};
// Cotton: a heal raises the healed turret's damage by the health healed over this.
inline constexpr float kCottonDivisor = 100;

} // namespace game::kinds

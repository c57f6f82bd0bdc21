// The crop abilities as rules of the match: what each kind does when a term begins or passes,
// when a season changes, when a crop is healed, sown or about to fall. subscribe() ties them
// to the match's events and to the crops' questions.
#pragma once

namespace game {

class Plant;
class Seed;

namespace abilities {

void subscribe();

// The rules, one file each.
void refillGourds();                           // a new season refills every gourd (term_effects.cpp)
void sugarcanePasses();                        // sugarcane raises the passes of this term (term_effects.cpp)
void termEffectsPass();                        // one pass of the per-term crop effects (term_effects.cpp)
void sowingBonus(const Seed& seed);            // carrots and moolis at a first sowing (sowing_bonus.cpp)
void cottonBoost(Plant& healed, float amount); // the cotton companion on healing (companions.cpp)
bool gourdRescue(Plant& falling);              // a gourd's charge keeps a crop alive (gourd_save.cpp)

} // namespace abilities
} // namespace game

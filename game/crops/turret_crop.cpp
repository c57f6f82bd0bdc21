// The crop's side of its turret: it fires only while the crop stands on a plot.
#include "game/combat/shoot.h"
#include "game/crops/plant.h"

namespace game {

bool Shoot::planted() const {
    auto* crop = gameObject().getComponent<Plant>();
    return crop && crop->isplant;
}

} // namespace game

// The calendar's side of the turrets: whether their winter modifier applies now.
#include "game/combat/shoot.h"
#include "game/flow/season_ctrl.h"

namespace game {

bool Shoot::isWinter() const {
    auto* calendar = SeasonCtrl::Instance();
    return calendar && calendar->season % 4 == 0;
}

} // namespace game

// A grown crop standing on a plot or carried by the hand.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class Plant : public engine::Component {
    ENGINE_COMPONENT(Plant)
public:
    int level = 1;
    int cardID = 0;
    bool isplant = true; // standing on a plot (false while carried)

    // Shows the boost effect; the effect itself comes with crop damage and boosts.
    void AddAbblity(float wait) { (void)wait; }

    void fields(engine::Fields& f) override { f("level", level)("cardID", cardID)("isplant", isplant); }
};

} // namespace game

// The faint circle that shows a turret's range while its crop is hovered on its plot, carried,
// or about to be set down (then around the place it would stand; over a crop of its kind it
// shows the range of the merged crop). Sized from the turret's bulletDistance, so it always
// agrees with the range collider. Lives on a child of the crop.
#pragma once

#include "engine/content/fields.h"

namespace game {

class RangeRing : public engine::Component {
    ENGINE_COMPONENT(RangeRing)
public:
    void Update() override;
    // The circle's radius and centre this frame, or a radius of 0 for none.
    struct Look {
        float radius = 0;
        engine::Vec3 centre{};
    };
    static Look lookFor(const engine::GameObject& crop);
};

} // namespace game

// Where a carried object came from and can go back to: the shop card it was bought from, the
// plot it was lifted off. The hand asks its origin to take the object back when the player
// cancels; the origin knows what that means (a refund, standing on the plot again).
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class CarryOrigin {
public:
    virtual ~CarryOrigin() = default;
    // Takes `carried` back; false when it cannot, and the hand then keeps carrying it.
    virtual bool TakeBack(engine::GameObject& carried) = 0;
};

} // namespace game

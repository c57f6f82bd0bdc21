// A rigid body makes its object's colliders dynamic: gravity, velocity and solid contacts move
// the object, and it can touch static colliders. Game code may write `velocity` at any time;
// the next step uses it, and after each step it holds the body's velocity again.
//
// A kinematic body is one the game moves itself: it goes at its velocity (or where game code
// puts it), ignores gravity and damping, and nothing pushes it. As in Box2D, it touches only
// objects with a dynamic (not kinematic) body: the right kind for bullets, which only meet
// enemies.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class RigidBodyConstraints { None, FreezePosition, FreezeAll };
template <> struct EnumNames<RigidBodyConstraints> {
    static constexpr std::pair<const char*, RigidBodyConstraints> values[] = {
        {"none", RigidBodyConstraints::None},
        {"freezePosition", RigidBodyConstraints::FreezePosition},
        {"freezeAll", RigidBodyConstraints::FreezeAll}};
};

class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody)
public:
    Vec2 velocity{};
    float linearDamping = 0;
    float gravityScale = 1;
    RigidBodyConstraints constraints = RigidBodyConstraints::None;
    bool freezeRotation = false;
    bool kinematic = false;

    void fields(Fields& f) override {
        f("velocity", velocity)("linearDamping", linearDamping)("gravityScale", gravityScale)(
            "constraints", constraints)("freezeRotation", freezeRotation)("kinematic", kinematic);
    }

    // A frozen body still touches others; physics never moves (or, rotation frozen, turns)
    // its object, though game code may.
    bool positionFrozen() const { return constraints != RigidBodyConstraints::None; }
    bool rotationFrozen() const { return freezeRotation || constraints == RigidBodyConstraints::FreezeAll; }
};

} // namespace engine

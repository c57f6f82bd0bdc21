// Colliders: a box or a circle, offset from the object's origin, trigger or solid, and an
// enabled flag. Sizes are in the object's local units and grow with its world scale.
//
// A collider on an object without a RigidBody is static; two static colliders never touch.
// Its layer and collidesWith filter what it can touch (collision_layers.h). Contacts raise
// OnTrigger* (either collider is a trigger) or OnCollision* on the components of both objects;
// PhysicsWorld explains when.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collision_layers.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;

// A collider's shape in its body's frame, after the object's world scale. A shape that is not
// valid (zero, negative or non-finite size) takes part in nothing.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    bool valid = false;
    Vec2 center{};
    Vec2 halfSize{};  // boxes
    float radius = 0; // circles
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    // Its fields read and are written like plain values; each write that changes one tells
    // the physics world, which rebuilds this collider at the next step.
    template <class T> using Field = Watched<T, Collider>;
    Field<Vec2> offset{*this};
    Field<bool> isTrigger{*this, false};
    Field<bool> enabled{*this, true};
    Field<CollisionLayer> layer{*this};   // the layer it is on
    Field<LayerMask> collidesWith{*this}; // the layers it may touch

    // Turns the collider on or off. Turning it off ends its contacts now: the exit events are
    // delivered before this returns. Turning it on lets contacts start at the next step.
    // (Writing `enabled` directly takes effect at the next step.)
    void setEnabled(bool on);

    // The shape this collider has on an object of the given world scale.
    virtual ColliderShape shapeFor(Vec3 worldScale) const = 0;

    // True while the collider is in the physics world and can touch others.
    bool inWorld() const { return fixture_ != nullptr; }

    // A wide trigger that most of a crowd stands in (a turret's range) would keep a Box2D pair
    // with every body inside it, re-tested each step and searched again whenever one of them
    // moves. Asked to, the world finds what a trigger circle on an object without a RigidBody
    // overlaps itself before each Box2D step: it tests the circle against the fixtures of the
    // dynamic bodies (the only ones Box2D would pair it with), with Box2D's filter, and leaves
    // pairs within a hair of touching to Box2D's own overlap test. The contacts are the ones
    // Box2D's sensor would report, in the same steps. Its fixture stays in Box2D's broad phase
    // with a filter that lets Box2D pair it with nothing: taking it out would change the order
    // Box2D finds every other pair in, and with it the solver's rounding in a crowd. Any other
    // collider ignores the request. Not a content field: code asks for it.
    void setQueried(bool on);
    bool queried() const { return queried_; }

protected:
    template <class, class> friend class Watched;
    void watchedWritten();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr; // the world that has it, from its attachment to its removal
    b2Fixture* fixture_ = nullptr;  // owned by the world; only the world touches it
    bool queried_ = false;          // setQueried
    bool inQuery_ = false;          // the world finds its contacts by query (Box2D pairs it with nothing)
    ColliderShape built_{};
    bool builtTrigger_ = false;
    CollisionLayer builtLayer_;
    LayerMask builtMask_;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Field<Vec2> size{*this, {1, 1}};

    void fields(Fields& f) override {
        f("size", size)("offset", offset)("isTrigger", isTrigger)("enabled", enabled)("layer", layer)(
            "collidesWith", collidesWith);
    }
    ColliderShape shapeFor(Vec3 worldScale) const override;
};

class CircleCollider : public Collider {
    ENGINE_COMPONENT(CircleCollider)
public:
    Field<float> radius{*this, 0.5f};

    void fields(Fields& f) override {
        f("radius", radius)("offset", offset)("isTrigger", isTrigger)("enabled", enabled)("layer", layer)(
            "collidesWith", collidesWith);
    }
    // The radius grows with the larger of the two scale axes, so a squashed circle never
    // shrinks below what is drawn along its long side.
    ColliderShape shapeFor(Vec3 worldScale) const override;
};

} // namespace engine

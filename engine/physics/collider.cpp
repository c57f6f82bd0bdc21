/*
 * Works out the shape a box or circle has under its object's world scale and tells the physics
 * world when a collider changes. Field writes and setQueried report through world_, and do nothing
 * more while it is null; setEnabled finds the world through the scene and has the flag applied at
 * once.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Box2D needs a box some area to give a dynamic body mass; anything smaller than this is
// drawn as a dot anyway.
constexpr float kMinHalfSize = 1e-3f;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void Collider::watchedWritten() {
    if (world_) world_->colliderChanged(*this);
}

void Collider::setEnabled(bool on) {
    // Written first, so applyEnabled finds the new value.
    enabled = on;
    if (Scene* s = gameObject().scene())
        if (auto* world = s->system<PhysicsWorld>()) world->applyEnabled(*this);
}

void Collider::setQueried(bool on) {
    if (queried_ == on) return;
    queried_ = on;
    if (world_) world_->colliderChanged(*this);
}

ColliderShape BoxCollider::shapeFor(Vec3 worldScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    const Vec2& size = this->size;
    const Vec2& offset = this->offset;
    Vec2 scale{std::abs(worldScale.x), std::abs(worldScale.y)};
    Vec2 extent{size.x * scale.x, size.y * scale.y};
    // The signed scale mirrors the offset while the size uses its absolute value: size 2 by 1,
    // offset 0.5 and scale -3 in x give half-width 3 and centre -1.5.
    shape.center = {offset.x * worldScale.x, offset.y * worldScale.y};
    shape.valid =
        size.x > 0 && size.y > 0 && extent.x > 0 && extent.y > 0 && finite(extent) && finite(shape.center);
    if (shape.valid)
        shape.halfSize = {std::max(extent.x / 2, kMinHalfSize), std::max(extent.y / 2, kMinHalfSize)};
    return shape;
}

ColliderShape CircleCollider::shapeFor(Vec3 worldScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    const Vec2& offset = this->offset;
    float radius = this->radius;
    // Radius 0.5 at scale (2, -3) gives 1.5.
    float r = radius * std::max(std::abs(worldScale.x), std::abs(worldScale.y));
    shape.center = {offset.x * worldScale.x, offset.y * worldScale.y};
    shape.valid = radius > 0 && r > 0 && std::isfinite(r) && finite(shape.center);
    if (shape.valid) shape.radius = r;
    return shape;
}

} // namespace engine

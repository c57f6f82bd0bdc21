// Collision layers: named categories a collider belongs to, and the set of layers it may touch.
// The game defines its layers once at start-up; content names them:
//
//   { "type": "CircleCollider", "radius": 3, "isTrigger": true,
//     "layer": "ranges", "collidesWith": ["enemies"] }
//
// Two colliders can touch only when each one's layer is in the other's collidesWith. A
// collider that names none is on "default" and collides with everything, so content
// written before layers existed behaves as it always did.
#pragma once

#include "engine/content/fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class CollisionLayers {
public:
    static constexpr int kMaxLayers = 16; // Box2D's filter has 16 category bits
    static constexpr const char* kDefault = "default";

    // Gives the name a layer of its own (again: the same one); throws std::length_error past
    // kMaxLayers.
    static std::uint16_t define(const std::string& name);
    // The layer's bit, or 0 for a name nobody defined.
    static std::uint16_t bit(const std::string& name);
    static const std::string& nameOf(std::uint16_t bit);
    // The defined names, quoted and comma-separated, for error messages.
    static std::string known();

private:
    static std::vector<std::string>& names();
};

// The one layer a collider is on.
struct CollisionLayer {
    std::uint16_t bit = 1; // "default"
    bool operator==(const CollisionLayer&) const = default;
};

// The layers a collider may touch; every layer unless content names some.
struct LayerMask {
    static constexpr std::uint16_t kAll = 0xFFFF;
    std::uint16_t bits = kAll;
    bool operator==(const LayerMask&) const = default;
};

// A layer is written by name: "bullets".
template <> struct FieldTraits<CollisionLayer> : PlainTraits<CollisionLayer> {
    static void load(const Json& j, CollisionLayer& v, LoadContext& c);
    static Json dump(const CollisionLayer& v) { return CollisionLayers::nameOf(v.bit); }
};

// A mask is written as a list of layer names (["enemies", "bullets"]) or "all".
template <> struct FieldTraits<LayerMask> : PlainTraits<LayerMask> {
    static void load(const Json& j, LayerMask& v, LoadContext& c);
    static Json dump(const LayerMask& v);
};

} // namespace engine

/*
 * Maps layer names to single bits through one shared table, and reads and writes layers and masks
 * by name. A name's index is its bit number, and names are only ever appended, so a bit once
 * handed out keeps its meaning.
 */
#include "engine/physics/collision_layers.h"

#include <stdexcept>

namespace engine {

// The table is built on first call, so it is ready whenever a caller needs it. The default name
// sits at index 0 and thus owns bit 1, the value a new CollisionLayer starts with.
std::vector<std::string>& CollisionLayers::names() {
    static std::vector<std::string> table{kDefault};
    return table;
}

std::uint16_t CollisionLayers::define(const std::string& name) {
    if (std::uint16_t b = bit(name)) return b;
    if (names().size() >= kMaxLayers)
        throw std::length_error("collision layer \"" + name + "\": at most 16 layers can be defined");
    names().push_back(name);
    // The size already counts the new name: the second layer has index 1 and gets bit 2.
    return static_cast<std::uint16_t>(1u << (names().size() - 1));
}

std::uint16_t CollisionLayers::bit(const std::string& name) {
    const auto& n = names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<std::uint16_t>(1u << i);
    return 0;
}

const std::string& CollisionLayers::nameOf(std::uint16_t b) {
    const auto& n = names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (b == (1u << i)) return n[i];
    // Zero, a combination of bits or an undefined bit reads as the default layer.
    return n.front();
}

std::string CollisionLayers::known() {
    std::string out;
    for (const std::string& n : names())
        out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

void FieldTraits<CollisionLayer>::load(const Json& j, CollisionLayer& v, LoadContext& c) {
    std::uint16_t b = j.is_string() ? CollisionLayers::bit(j.get<std::string>()) : 0;
    if (!b) c.fail("expected a collision layer: one of " + CollisionLayers::known());
    v.bit = b;
}

void FieldTraits<LayerMask>::load(const Json& j, LayerMask& v, LoadContext& c) {
    if (j.is_string() && j.get<std::string>() == "all") {
        v.bits = LayerMask::kAll;
        return;
    }
    if (!j.is_array()) c.fail("expected \"all\" or a list of collision layers");
    // Starting from zero makes an empty list a mask that touches nothing; layers with bits 2 and 4
    // combine to 6.
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        c.push(i);
        CollisionLayer layer;
        FieldTraits<CollisionLayer>::load(j[i], layer, c);
        bits |= layer.bit;
        c.pop();
    }
    v.bits = bits;
}

Json FieldTraits<LayerMask>::dump(const LayerMask& v) {
    if (v.bits == LayerMask::kAll) return "all";
    Json out = Json::array();
    for (int i = 0; i < CollisionLayers::kMaxLayers; ++i)
        if (v.bits & (1u << i)) out.push_back(CollisionLayers::nameOf(static_cast<std::uint16_t>(1u << i)));
    return out;
}

} // namespace engine

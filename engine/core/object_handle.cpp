/*
 * Hands out handles to objects through reusable slots; add and release both raise a slot's
 * generation, so handles from its earlier use stop matching.
 */
#include "engine/core/object_handle.h"

namespace engine {

ObjectHandle ObjectTable::add(GameObject* object) {
    auto& table = slots();
    auto& free = freeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.size());
        table.push_back({});
    }
    Slot& s = table[index];
    s.object = object;
    // Generation 0 is skipped on wrap-around, so no issued handle carries it.
    if (++s.generation == 0) s.generation = 1;
    return {index, s.generation};
}

void ObjectTable::release(ObjectHandle handle) {
    auto& table = slots();
    // A repeated release stops here instead of freeing the slot twice.
    if (handle.slot >= table.size() || table[handle.slot].generation != handle.generation) return;
    Slot& s = table[handle.slot];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeSlots().push_back(handle.slot);
}

} // namespace engine

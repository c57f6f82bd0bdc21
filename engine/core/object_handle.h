// Generational handle to a scene object: a slot in the process-wide object table plus the
// generation that slot had when the object was made. Once the object is gone the slot's
// generation moves on, so every handle to it reads as none; a dangling pointer cannot happen.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0 never names a live object

    bool operator==(const ObjectHandle&) const = default;
    explicit operator bool() const { return generation != 0; }
    GameObject* resolve() const;
};

// The table behind handles. Single-threaded by design: everything runs on the frame loop.
class ObjectTable {
public:
    static ObjectHandle add(GameObject* object);
    static void release(ObjectHandle handle);
    static GameObject* lookup(ObjectHandle handle) {
        if (handle.generation == 0 || handle.slot >= slots().size()) return nullptr;
        const Slot& s = slots()[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Inline so that resolving a handle (the hottest call of the engine) inlines too.
    static std::vector<Slot>& slots() { return slots_; }
    static std::vector<std::uint32_t>& freeSlots() { return freeSlots_; }
    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

inline GameObject* ObjectHandle::resolve() const {
    return ObjectTable::lookup(*this);
}

} // namespace engine

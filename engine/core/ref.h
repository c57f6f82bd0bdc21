// Ref<T>: a handle to a scene object (T = GameObject) or to the first component of type T on
// one. get() reads as null once the object has been removed; keep refs, never raw pointers,
// across frames.
#pragma once

#include "engine/core/game_object.h"

#include <type_traits>

namespace engine {

template <class T = GameObject> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const GameObject* object) : handle_(object ? object->handle() : ObjectHandle{}) {}
    template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C>>>
    Ref(const C* component) : handle_(component ? component->gameObject().handle() : ObjectHandle{}) {}

    T* get() const {
        GameObject* object = handle_.resolve();
        if constexpr (std::is_same_v<T, GameObject>) {
            return object;
        } else {
            return object ? object->getComponent<T>() : nullptr;
        }
    }
    GameObject* object() const { return handle_.resolve(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }

    ObjectHandle handle() const { return handle_; }
    ObjectHandle& handle() { return handle_; }
    void reset() { handle_ = {}; }

private:
    ObjectHandle handle_;
};

} // namespace engine

// A part of an object (a panel, an effect, a picture) that content names in a field of the
// component that uses it, so a designer may order the object's children freely. A scene that
// names none gets the child at the index the part has always had.
#pragma once

#include "engine/content/validator.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

#include <cstddef>
#include <string>

namespace game {

inline engine::GameObject* partOf(const engine::Ref<>& named, const engine::GameObject& self,
                                  std::size_t index) {
    if (engine::GameObject* part = named.get()) return part;
    return self.child(index);
}

// The part exists (and carries T when T is given): reported at the field when content names
// it, at the child index otherwise.
template <class T = void>
void requirePart(const engine::Validator& v, const char* field, const engine::Ref<>& named,
                 const engine::GameObject& self, std::size_t index) {
    if (!named.get()) {
        v.requireChild<T>(self, index);
        return;
    }
    if constexpr (!std::is_void_v<T>)
        v.field(field).require(named.get()->getComponent<T>() != nullptr,
                               std::string("expected an object with a ") + T::kTypeName + ", got \"" +
                                   named.get()->name + "\"");
}

} // namespace game

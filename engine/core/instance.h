// Single instances reached through a static Instance(): found in the current scene on first
// use and cached as a Ref, so a scene reload starts afresh and a removed instance reads none.
// A scene without one is not searched again until one may be there: another scene, or a T
// attached or activated in this one.
//
//   static MouseCtrl* Instance() { return engine::sceneInstance<MouseCtrl>(instance); }
#pragma once

#include "engine/core/ref.h"
#include "engine/core/runtime.h"

#include <cstdint>

namespace engine {

template <class T> T* sceneInstance(Ref<T>& cache) {
    if (T* hit = cache.get()) return hit;
    Runtime* rt = Runtime::current();
    Scene* scene = rt ? rt->scene() : nullptr;
    if (!scene) {
        cache = nullptr;
        return nullptr;
    }
    // The scene whose last search found none, per type; the scene clears it when a T shows up.
    static std::uint64_t missScene = 0;
    if (missScene == scene->serial()) return nullptr;
    T* found = scene->findObjectOfType<T>();
    cache = found;
    if (!found) {
        missScene = scene->serial();
        scene->watchMiss(&missScene,
                         [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    return found;
}

} // namespace engine

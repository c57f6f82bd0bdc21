// Single instances reached through a static Instance(): found in the current scene on first
// use and cached as a Ref, so a scene reload starts afresh and a removed instance reads none.
// A scene without one is not searched again until it changes: another scene, or a component
// attached or an object activated in this one.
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
    // The last search that found none, per type.
    static std::uint64_t missScene = 0, missVersion = 0;
    if (missScene == scene->serial() && missVersion == scene->findableVersion()) return nullptr;
    T* found = scene->findObjectOfType<T>();
    cache = found;
    missScene = found ? 0 : scene->serial();
    missVersion = scene->findableVersion();
    return found;
}

} // namespace engine

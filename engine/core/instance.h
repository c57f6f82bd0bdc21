// Single instances reached through a static Instance(): found in the current scene on first
// use and cached as a Ref, so a scene reload starts afresh and a removed instance reads none.
//
//   static MouseCtrl* Instance() { return engine::sceneInstance<MouseCtrl>(instance); }
#pragma once

#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine {

template <class T> T* sceneInstance(Ref<T>& cache) {
    if (T* hit = cache.get()) return hit;
    Runtime* rt = Runtime::current();
    Scene* scene = rt ? rt->scene() : nullptr;
    T* found = scene ? scene->findObjectOfType<T>() : nullptr;
    cache = found;
    return found;
}

} // namespace engine

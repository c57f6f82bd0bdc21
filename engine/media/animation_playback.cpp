/*
 * Keeps a list of animators as components are added. Each tween step advances those whose object
 * is alive, active and not being removed, then drops the entries whose object is gone.
 */
#include "engine/media/animation_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/media/animator.h"

namespace engine {

void AnimationPlayback::onComponentAdded(Component& component) {
    if (auto* a = dynamic_cast<Animator*>(&component)) animators_.push_back({a->gameObject().handle(), a});
}

void AnimationPlayback::tweenStep(const Time& time) {
    // By index: a clip that switches objects on may wake components that add animators.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        // Copied, since a push_back during advance may reallocate the vector and leave a reference
        // dangling.
        Entry e = animators_[i];
        GameObject* o = e.object.resolve();
        if (!o) continue;
        if (o->activeInHierarchy() && !o->removing())
            e.animator->advance(e.animator->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(animators_, [](const Entry& e) { return !e.object.resolve(); });
}

} // namespace engine

#include "engine/core/scheduler.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6; // fixed deltas summed in binary never land exactly
}

void scheduleSequence(SequenceHandle handle, WaitKind kind, float seconds) {
    Component* owner = handle.promise().owner;
    owner->scene().scheduler().wait(handle, kind, seconds);
}

Scheduler::~Scheduler() {
    for (auto& w : sequences_)
        w.handle.destroy();
}

void Scheduler::wait(SequenceHandle handle, WaitKind kind, float seconds) {
    if (!handle.promise().owner->gameObject().activeInHierarchy()) {
        handle.destroy(); // an inactive owner runs no sequences (it may have just deactivated itself)
        return;
    }
    const Time& t = scene_.runtime().time();
    double now = kind == WaitKind::RealSeconds ? t.unscaledTime : t.time;
    sequences_.push_back({handle, handle.promise().owner, kind, now + seconds, t.frameCount});
}

void Scheduler::invoke(Component* owner, float seconds, std::function<void()> fn) {
    const Time& t = scene_.runtime().time();
    calls_.push_back({owner, t.time + seconds, std::move(fn)});
}

void Scheduler::removeLater(ObjectHandle object, float seconds) {
    removals_.push_back({object, scene_.runtime().time().time + seconds});
}

void Scheduler::stopOwner(const Component* owner, bool alsoCalls) {
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        if (it->owner == owner) {
            SequenceHandle h = it->handle;
            it = sequences_.erase(it);
            h.destroy(); // runs the frame's destructors: locals die with the owner
        } else {
            ++it;
        }
    }
    for (auto& h : resuming_)
        if (h && h.promise().owner == owner) {
            h.destroy();
            h = nullptr;
        }
    if (alsoCalls) std::erase_if(calls_, [owner](const Call& c) { return c.owner == owner; });
}

bool Scheduler::due(WaitKind kind, double until, std::uint64_t frame) const {
    const Time& t = scene_.runtime().time();
    if (t.frameCount <= frame) return false; // never resume in the frame that started the wait
    switch (kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        return t.time + kEpsilon >= until;
    case WaitKind::RealSeconds:
        return t.unscaledTime + kEpsilon >= until;
    }
    return false;
}

void Scheduler::advance() {
    // Work started during this pass waits for a later frame (its frame stamp is this one).
    std::vector<SequenceHandle>& ready = resuming_;
    ready.clear();
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        if (due(it->kind, it->until, it->frame)) {
            ready.push_back(it->handle);
            it = sequences_.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < ready.size(); ++i) {
        SequenceHandle h = ready[i];
        if (!h) continue; // stopped by an earlier resume of this pass
        ready[i] = nullptr;
        h.resume();
    }
    ready.clear();

    const double now = scene_.runtime().time().time + kEpsilon;
    std::vector<std::function<void()>> calls;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->until <= now) {
            calls.push_back(std::move(it->fn));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : calls)
        fn();

    for (auto it = removals_.begin(); it != removals_.end();) {
        if (it->until <= now) {
            scene_.remove(it->object.resolve());
            it = removals_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine

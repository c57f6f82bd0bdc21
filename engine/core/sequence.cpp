#include "engine/core/sequence.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"

namespace engine {

Sequence Sequence::promise_type::get_return_object() {
    Scene* scene = owner->gameObject().scene();
    if (!scene) return {}; // a template's prototype: runs its first step, then ends at its first wait
    scheduler = &scene->scheduler();
    id = scheduler->begin(SequenceHandle::from_promise(*this), owner);
    return Sequence(owner->gameObject().handle(), id);
}

Sequence::promise_type::~promise_type() {
    if (scheduler) scheduler->ended(id);
}

Scheduler* Sequence::scheduler() const {
    GameObject* o = owner_.resolve();
    return o && o->scene() ? &o->scene()->scheduler() : nullptr;
}

bool Sequence::running() const {
    Scheduler* s = scheduler();
    return s && s->running(id_);
}

void Sequence::stop() {
    if (Scheduler* s = scheduler()) s->stop(id_);
}

bool Sequence::await_suspend(SequenceHandle waiter) const {
    // The waiter's frame holds this object and may be destroyed below: read everything first.
    Scheduler* mine = waiter.promise().scheduler;
    SequenceId self = waiter.promise().id;
    Scheduler* theirs = scheduler();
    if (!mine || theirs != mine) {
        log::error("sequence: cannot await a sequence of another scene; going on without waiting");
        return false;
    }
    return mine->awaitSequence(self, id_);
}

void SequenceWait::await_suspend(SequenceHandle handle) {
    Sequence::promise_type& p = handle.promise();
    if (!p.scheduler) {
        log::error(std::string("sequence: a ") + p.owner->typeName() + " on \"" + p.owner->gameObject().name +
                   "\", which is in no scene, cannot wait; the sequence ends here");
        handle.destroy();
        return;
    }
    p.scheduler->park(p.id, kind, seconds, std::move(done)); // may destroy the frame (and this)
}

} // namespace engine

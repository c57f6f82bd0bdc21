#include "engine/core/scheduler.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6; // fixed deltas summed in binary never land exactly
}

Scheduler::~Scheduler() {
    // The scene stops every owner before it goes; whatever is left dies here, frames first.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.state != State::Free && e.state != State::Ending && e.state != State::Running) destroyFrame(e);
    }
}

// --- sequences

Scheduler::Entry* Scheduler::find(SequenceId id) {
    if (!id || id.slot >= entries_.size()) return nullptr;
    Entry& e = entries_[id.slot];
    return e.generation == id.generation && e.state != State::Free ? &e : nullptr;
}

const Scheduler::Entry* Scheduler::find(SequenceId id) const {
    return const_cast<Scheduler*>(this)->find(id);
}

SequenceId Scheduler::begin(SequenceHandle frame, Component* owner) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    if (++e.generation == 0) e.generation = 1;
    e.frame = frame;
    e.owner = owner;
    e.state = State::Running;
    e.stopRequested = false;
    e.sub = {};
    e.awaitedBy = {};
    SequenceId id{slot, e.generation};
    byOwner_[owner].push_back(id);
    return id;
}

void Scheduler::ended(SequenceId id) {
    Entry* e = find(id);
    assert(e && "a sequence frame outlived its scheduler entry");
    if (!e) return;
    if (auto it = byOwner_.find(e->owner); it != byOwner_.end()) {
        std::erase(it->second, id);
        if (it->second.empty()) byOwner_.erase(it);
    }
    if (Entry* parent = find(e->awaitedBy); parent && parent->state == State::Awaiting && parent->sub == id) {
        parent->sub = {};
        continuations_.push_back(e->awaitedBy);
    }
    if (Entry* sub = find(e->sub); sub && sub->awaitedBy == id) sub->awaitedBy = {};
    e->state = State::Free;
    e->frame = nullptr;
    e->owner = nullptr;
    e->sub = {};
    e->awaitedBy = {};
    // `done` stays until the slot is used again: it may be the very condition being asked.
    freeSlots_.push_back(id.slot);
}

void Scheduler::destroyFrame(Entry& e) {
    SequenceHandle h = e.frame;
    e.state = State::Ending;
    h.destroy(); // runs the frame's destructors; the promise reports ended()
}

void Scheduler::park(SequenceId id, WaitKind kind, float seconds, std::function<bool()> done) {
    Entry* e = find(id);
    assert(e && "a live sequence frame has no scheduler entry");
    if (!e) return;
    if (e->stopRequested || !e->owner->gameObject().activeInHierarchy()) {
        // Stopped while it ran, or its owner went inactive (perhaps by this very sequence).
        destroyFrame(*e);
        return;
    }
    const Time& t = scene_.runtime().time();
    e->kind = kind;
    e->until = (kind == WaitKind::RealSeconds ? t.unscaledTime : t.time) + seconds;
    e->sinceFrame = t.frameCount;
    if (kind == WaitKind::Until) {
        e->state = State::Polling;
        e->done = std::move(done);
        polling_.push_back(id);
    } else {
        e->state = State::Timed;
        timed_.push_back(id);
    }
}

bool Scheduler::awaitSequence(SequenceId waiterId, SequenceId subId) {
    Entry* waiter = find(waiterId);
    Entry* sub = find(subId);
    if (!waiter) return false;
    if (!sub) return false; // ended meanwhile: go on
    for (SequenceId at = subId; at;) {
        if (at == waiterId) {
            log::error("sequence: a sequence cannot await itself or a sequence that awaits it; going on "
                       "without waiting");
            return false;
        }
        const Entry* next = find(at);
        at = next ? next->sub : SequenceId{};
    }
    if (waiter->stopRequested || !waiter->owner->gameObject().activeInHierarchy()) {
        destroyFrame(*waiter);
        return true;
    }
    if (sub->awaitedBy) {
        // Already owned by another waiter: this one only waits for the end.
        park(waiterId, WaitKind::Until, 0, [this, subId] { return !running(subId); });
        return true;
    }
    sub->awaitedBy = waiterId;
    waiter->sub = subId;
    waiter->state = State::Awaiting;
    return true;
}

void Scheduler::stop(SequenceId id) {
    Entry* e = find(id);
    if (!e || e->state == State::Ending) return;
    if (e->state == State::Running) {
        e->stopRequested = true; // its frame is executing: it ends at its next wait
        return;
    }
    if (SequenceId sub = e->sub) {
        // The awaited sequence is part of this one's work and ends with it.
        e->sub = {};
        if (Entry* s = find(sub); s && s->awaitedBy == id) {
            s->awaitedBy = {};
            stop(sub);
        }
        e = find(id); // the sub-sequence's destructors may have ended this one already
        if (!e || e->state == State::Ending) return;
        if (e->state == State::Running) {
            e->stopRequested = true;
            return;
        }
    }
    destroyFrame(*e);
}

void Scheduler::stopOwner(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    const std::vector<SequenceId> ids = it->second; // stopping edits the index
    for (SequenceId id : ids)
        stop(id);
}

bool Scheduler::due(const Entry& e) const {
    const Time& t = scene_.runtime().time();
    if (t.frameCount <= e.sinceFrame) return false; // never resume in the frame that started the wait
    switch (e.kind) {
    case WaitKind::NextFrame:
    case WaitKind::Until:
        return true;
    case WaitKind::ScaledSeconds:
        return t.time + kEpsilon >= e.until;
    case WaitKind::RealSeconds:
        return t.unscaledTime + kEpsilon >= e.until;
    }
    return false;
}

void Scheduler::resume(SequenceId id) {
    Entry* e = find(id);
    if (!e || e->state == State::Running || e->state == State::Ending) return;
    e->state = State::Running;
    e->frame.resume();
}

void Scheduler::resumeContinuations() {
    // Resuming may end more sub-sequences, which append here: walk by index.
    for (std::size_t i = 0; i < continuations_.size(); ++i) {
        SequenceId id = continuations_[i];
        if (const Entry* e = find(id); e && e->state == State::Awaiting && !e->sub) resume(id);
    }
    continuations_.clear();
}

void Scheduler::resumeSequences() {
    resumeContinuations(); // sub-sequences stopped since the last pass
    if (timed_.empty() && polling_.empty()) return;
    // Work that parks during this pass carries this frame's stamp and waits for a later one.
    ready_.clear();
    std::size_t keep = 0;
    for (SequenceId id : timed_) {
        const Entry* e = find(id);
        if (!e || e->state != State::Timed) continue; // stopped: dropped here
        if (due(*e))
            ready_.push_back(id);
        else
            timed_[keep++] = id;
    }
    timed_.resize(keep);
    if (!polling_.empty()) {
        // Conditions are the game's code: whatever they start or stop lands in fresh lists.
        scanning_.swap(polling_);
        for (SequenceId id : scanning_) {
            Entry* e = find(id);
            if (!e || e->state != State::Polling) continue;
            bool met = false;
            if (due(*e)) {
                std::function<bool()> done = e->done; // outlives a stop from inside itself
                met = done();
                e = find(id);
                if (!e || e->state != State::Polling) continue;
            }
            (met ? ready_ : polling_).push_back(id);
        }
        scanning_.clear();
    }
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        resume(ready_[i]);
        resumeContinuations();
    }
    ready_.clear();
}

// --- delayed calls and removals

void Scheduler::invoke(Component* owner, float seconds, std::function<void()> fn) {
    double until = scene_.runtime().time().time + seconds;
    calls_.push_back({owner->gameObject().handle(), until, std::move(fn)});
    nextCallDue_ = std::min(nextCallDue_, until);
}

void Scheduler::removeLater(ObjectHandle object, float seconds) {
    double until = scene_.runtime().time().time + seconds;
    removals_.push_back({object, until});
    nextRemovalDue_ = std::min(nextRemovalDue_, until);
}

namespace {
// Moves the entries of `list` that are due at `now` out through take(), in the order they were
// made, drops those whose object is gone and keeps the rest in order, without erasing inside
// the loop. Returns the earliest time among the entries kept.
template <class Entry, class Take> double takeDue(std::vector<Entry>& list, double now, Take take) {
    std::size_t keep = 0;
    double next = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& e = list[i];
        if (!e.object.resolve()) continue; // its object is gone: the entry goes with it
        if (e.until <= now) {
            take(e);
            continue;
        }
        next = std::min(next, e.until);
        if (keep != i) list[keep] = std::move(e);
        ++keep;
    }
    list.resize(keep);
    return next;
}
} // namespace

void Scheduler::runCalls() {
    const double now = scene_.runtime().time().time + kEpsilon;
    if (calls_.empty() || now < nextCallDue_) return;
    // Calls made while the due ones run wait for a later pass, even with no delay.
    nextCallDue_ = takeDue(calls_, now, [this](Call& c) { dueCalls_.push_back(std::move(c.fn)); });
    for (std::size_t i = 0; i < dueCalls_.size(); ++i)
        dueCalls_[i]();
    dueCalls_.clear();
}

void Scheduler::runRemovals() {
    const double now = scene_.runtime().time().time + kEpsilon;
    if (removals_.empty() || now < nextRemovalDue_) return;
    nextRemovalDue_ = takeDue(removals_, now, [this](Removal& r) { dueRemovals_.push_back(r.object); });
    for (ObjectHandle h : dueRemovals_)
        if (GameObject* o = h.resolve()) scene_.remove(o);
    dueRemovals_.clear();
}

void Scheduler::advance() {
    resumeSequences();
    runCalls();
    runRemovals();
}

} // namespace engine

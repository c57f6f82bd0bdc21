// The scene's clock-driven work: suspended sequences, delayed calls and delayed removals.
// Advanced once per frame after the Updates (frame step 6).
//
// Each pass compacts its lists in place: entries that are due leave for this frame's run,
// stopped ones and those whose owner is gone are dropped, nothing is erased from the middle
// of a list. A pass over calls or removals that cannot have anything due is skipped.
#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/sequence.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;

class Scheduler {
public:
    explicit Scheduler(Scene& scene) : scene_(scene) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void invoke(Component* owner, float seconds, std::function<void()> fn);
    void removeLater(ObjectHandle object, float seconds);

    // Ends every sequence of the owner. Its delayed calls need no stopping: a call whose
    // owner's object is gone never runs.
    void stopOwner(const Component* owner);
    void advance();

    // --- used by Sequence and its waits
    SequenceId begin(SequenceHandle frame, Component* owner);
    void ended(SequenceId id);
    void park(SequenceId id, WaitKind kind, float seconds, std::function<bool()> done);
    // Parks `waiter` until `sub` ends; false when the waiter should go straight on.
    bool awaitSequence(SequenceId waiter, SequenceId sub);
    void stop(SequenceId id);
    bool running(SequenceId id) const { return find(id) != nullptr; }
    std::size_t pendingCallCount() const { return calls_.size(); }

private:
    enum class State : std::uint8_t { Free, Running, Timed, Polling, Awaiting, Ending };
    struct Entry {
        SequenceHandle frame;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        State state = State::Free;
        bool stopRequested = false; // asked while running: ends at its next wait
        WaitKind kind = WaitKind::NextFrame;
        double until = 0;
        std::uint64_t sinceFrame = 0; // the frame the wait began in
        std::function<bool()> done;
        SequenceId sub;       // the sequence this one awaits
        SequenceId awaitedBy; // the sequence that awaits this one (and owns it)
    };
    struct Call {
        ObjectHandle object; // the owner's object
        double until;
        std::function<void()> fn;
    };
    struct Removal {
        ObjectHandle object;
        double until;
    };
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    Entry* find(SequenceId id);
    const Entry* find(SequenceId id) const;
    bool due(const Entry& e) const;
    void destroyFrame(Entry& e);
    void resume(SequenceId id);
    void resumeContinuations();
    void resumeSequences();
    void runCalls();
    void runRemovals();

    Scene& scene_;
    std::deque<Entry> entries_; // a deque: entries stay put while sequences start
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const Component*, std::vector<SequenceId>> byOwner_;
    std::vector<SequenceId> timed_;         // waiting on time or the next frame
    std::vector<SequenceId> polling_;       // waiting on a condition
    std::vector<SequenceId> scanning_;      // polling_ as this pass found it
    std::vector<SequenceId> ready_;         // due this pass
    std::vector<SequenceId> continuations_; // their sub-sequence ended: resume in this pass

    std::vector<Call> calls_;
    std::vector<std::function<void()>> dueCalls_;
    double nextCallDue_ = kNever;
    std::vector<Removal> removals_;
    std::vector<ObjectHandle> dueRemovals_;
    double nextRemovalDue_ = kNever;
};

} // namespace engine

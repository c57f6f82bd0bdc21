// Timed sequences as C++20 coroutines owned by a component.
//
//   engine::Sequence Plant::_Hurt(float damage) {
//       ...                                  // runs inside the call that started it
//       co_await engine::seconds(0.15f);     // scaled time
//       co_await engine::realSeconds(0.5f);  // unscaled time
//       co_await engine::nextFrame();
//       co_await engine::until([&] { return ready; }); // polled once per frame
//       co_await flash();                    // a sub-sequence: resumes when it ends
//       co_await engine::tween::scale(gameObject(), 1.2f, 0.3f); // a tween: when it ends
//   }
//
// Calling the function starts the sequence and runs it up to its first wait inside the call;
// it returns a Sequence, a handle that may be kept or dropped. Dropping it leaves the sequence
// running: its owner's scene keeps the suspended frame. Every wait lasts at least until the
// next frame (a wait of 0 seconds resumes in the next frame, never in the same one); awaiting
// a sequence that has already ended goes straight on.
//
// Ends: a sequence ends when it runs to its end, when its handle's stop() is called (the
// owner's other sequences keep running), or when its owner is removed or deactivated. Its
// frame is destroyed at once, so its locals never outlive the component it belongs to. An
// awaited sub-sequence belongs to the sequence that awaits it (to the first, if several do):
// stopping the awaiting sequence, or ending its owner, stops the sub-sequence too. When a
// sub-sequence ends while awaited (by its end or by a stop), the awaiting one resumes in the
// same sequence pass (frame step 6). A free function can own a sequence by taking the owning
// component as its first parameter.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object_handle.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>

namespace engine {

class Scheduler;

// One sequence in its scene's scheduler: a slot and the generation the slot had when the
// sequence began, so an id of an ended sequence never names a later one.
struct SequenceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0 names no sequence

    bool operator==(const SequenceId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Sequence {
public:
    struct promise_type {
        Component* owner = nullptr;
        Scheduler* scheduler = nullptr;
        SequenceId id;

        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self& self, Args&&...)
            : owner(&self) {}
        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self* self, Args&&...)
            : owner(self) {}
        ~promise_type();
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;

        Sequence get_return_object();
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    // A handle to no sequence.
    Sequence() = default;

    // True until the sequence has ended (finished, stopped, or its owner gone).
    bool running() const;
    // Ends this sequence (and the sub-sequence it awaits) now; nothing else of its owner.
    // Stopping a sequence from inside itself ends it at its next wait.
    void stop();

    // `co_await sequence` inside another sequence: resumes when this one has ended.
    bool await_ready() const { return !running(); }
    bool await_suspend(std::coroutine_handle<promise_type> waiter) const;
    void await_resume() const noexcept {}

private:
    Sequence(ObjectHandle owner, SequenceId id) : owner_(owner), id_(id) {}
    Scheduler* scheduler() const;

    ObjectHandle owner_; // the owner's object: gone means the sequence is gone too
    SequenceId id_;
};

using SequenceHandle = std::coroutine_handle<Sequence::promise_type>;

enum class WaitKind { ScaledSeconds, RealSeconds, NextFrame, Until };

struct SequenceWait {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> done; // for Until

    bool await_ready() const noexcept { return false; }
    void await_suspend(SequenceHandle handle);
    void await_resume() const noexcept {}
};

inline SequenceWait seconds(float s) {
    return {WaitKind::ScaledSeconds, s, nullptr};
}
inline SequenceWait realSeconds(float s) {
    return {WaitKind::RealSeconds, s, nullptr};
}
inline SequenceWait nextFrame() {
    return {WaitKind::NextFrame, 0, nullptr};
}
// Resumes in the first sequence pass of a later frame in which done() returns true. done()
// is asked once per frame; it should only read state.
inline SequenceWait until(std::function<bool()> done) {
    return {WaitKind::Until, 0, std::move(done)};
}

} // namespace engine

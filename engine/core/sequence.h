// Timed sequences as C++20 coroutines owned by a component.
//
//   engine::Sequence Plant::_Hurt(float damage) {
//       ...                                  // runs inside the call that started it
//       co_await engine::seconds(0.15f);     // scaled time
//       co_await engine::realSeconds(0.5f);  // unscaled time
//       co_await engine::nextFrame();
//   }
//
// Calling the function starts the sequence and runs it up to its first wait. A wait of 0
// seconds resumes in the next frame, never in the same one. The owner's scene keeps the
// suspended frame and destroys it when the owner is removed or deactivated, so a sequence
// never outlives the component it belongs to. A free function can own a sequence by taking
// the owning component as its first parameter.
#pragma once

#include "engine/core/component.h"

#include <coroutine>
#include <exception>
#include <type_traits>

namespace engine {

class Sequence {
public:
    struct promise_type {
        Component* owner = nullptr;

        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self& self, Args&&...)
            : owner(&self) {}
        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self* self, Args&&...)
            : owner(self) {}

        Sequence get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

using SequenceHandle = std::coroutine_handle<Sequence::promise_type>;

enum class WaitKind { ScaledSeconds, RealSeconds, NextFrame };

// Parks a suspended sequence with its owner's scene scheduler.
void scheduleSequence(SequenceHandle handle, WaitKind kind, float seconds);

struct SequenceWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SequenceHandle handle) const { scheduleSequence(handle, kind, seconds); }
    void await_resume() const noexcept {}
};

inline SequenceWait seconds(float s) {
    return {WaitKind::ScaledSeconds, s};
}
inline SequenceWait realSeconds(float s) {
    return {WaitKind::RealSeconds, s};
}
inline SequenceWait nextFrame() {
    return {WaitKind::NextFrame, 0};
}

} // namespace engine

// The scene's clock-driven work: suspended sequences, delayed calls and delayed removals.
// Advanced once per frame after the Updates (frame step 6).
#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/sequence.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Scene;

class Scheduler {
public:
    explicit Scheduler(Scene& scene) : scene_(scene) {}
    ~Scheduler();

    void wait(SequenceHandle handle, WaitKind kind, float seconds);
    void invoke(Component* owner, float seconds, std::function<void()> fn);
    void removeLater(ObjectHandle object, float seconds);

    // Destroys every suspended sequence of the owner; with alsoCalls, its delayed calls too.
    void stopOwner(const Component* owner, bool alsoCalls);
    void advance();

private:
    struct Waiting {
        SequenceHandle handle;
        Component* owner;
        WaitKind kind;
        double until;
        std::uint64_t frame;
    };
    struct Call {
        Component* owner;
        double until;
        std::function<void()> fn;
    };
    struct Removal {
        ObjectHandle object;
        double until;
    };
    bool due(WaitKind kind, double until, std::uint64_t frame) const;

    Scene& scene_;
    std::vector<Waiting> sequences_;
    std::vector<SequenceHandle> resuming_; // taken out of sequences_ for this frame's pass
    std::vector<Call> calls_;
    std::vector<Removal> removals_;
};

} // namespace engine

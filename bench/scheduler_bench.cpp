// Costs of the scene scheduler (frame step 6): delayed calls coming due, pending calls that are
// not due yet, and sequences resuming. The runtime has no standard systems, so a frame is the
// scheduler's pass and little else.
#include "engine/core/runtime.h"
#include "engine/core/sequence.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kDt = 1 / 60.0f;

class Owner : public engine::Component {
    ENGINE_COMPONENT(Owner)
public:
    long calls = 0;
    long resumes = 0;
    engine::Sequence everyFrame() {
        for (;;) {
            co_await engine::nextFrame();
            ++resumes;
        }
    }
};

// `range(0)` delayed calls, all made in one frame and all due in the next; timed is that frame.
void DelayedCallsComingDueInOneFrame(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.newScene("bench");
    const int n = static_cast<int>(state.range(0));
    const bool oneOwner = state.range(1) == 1;
    std::vector<Owner*> owners;
    for (int i = 0; i < (oneOwner ? 1 : n); ++i)
        owners.push_back(&scene.create("o").addComponent<Owner>());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            Owner* o = owners[oneOwner ? 0 : i];
            o->invoke(kDt / 2, [o] { ++o->calls; });
        }
        state.ResumeTiming();
        rt.frame(kDt);
    }
    long total = 0;
    for (Owner* o : owners)
        total += o->calls;
    if (total != state.iterations() * n) state.SkipWithError("not every call ran");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(DelayedCallsComingDueInOneFrame)
    ->ArgNames({"calls", "oneOwner"})
    ->Args({4000, 1})
    ->Args({4000, 0})
    ->Unit(benchmark::kMicrosecond);

// A frame in which nothing is due while `range(0)` calls wait for later.
void FrameWithPendingCallsNotDue(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.newScene("bench");
    auto& owner = scene.create("o").addComponent<Owner>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        owner.invoke(1e6f + static_cast<float>(i), [&owner] { ++owner.calls; });
    for (auto _ : state)
        rt.frame(kDt);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FrameWithPendingCallsNotDue)->Arg(4000)->Unit(benchmark::kMicrosecond);

// `range(0)` sequences, each resuming every frame.
void SequencesResumingEveryFrame(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.newScene("bench");
    const int n = static_cast<int>(state.range(0));
    std::vector<Owner*> owners;
    for (int i = 0; i < n; ++i) {
        owners.push_back(&scene.create("o").addComponent<Owner>());
        owners.back()->everyFrame();
    }
    for (auto _ : state)
        rt.frame(kDt);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SequencesResumingEveryFrame)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace

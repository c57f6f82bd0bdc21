// Cost of the physics step: a frame with a thousand moving trigger bodies, spread out (the
// usual case: bullets and enemies mostly apart) and crowded (every body overlapping its eight
// neighbours, so the contact events dominate).
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <benchmark/benchmark.h>

namespace {

class ContactCounter : public engine::Component {
    ENGINE_COMPONENT(ContactCounter)
public:
    int heard = 0;
    void OnTriggerEnter(engine::GameObject&) override { ++heard; }
    void OnTriggerStay(engine::GameObject&) override { ++heard; }
    void OnTriggerExit(engine::GameObject&) override { ++heard; }
};

void FrameWithMovingTriggers(benchmark::State& state) {
    engine::Runtime rt;
    engine::setUpRuntime(rt);
    auto& scene = rt.newScene("bench");
    const int n = static_cast<int>(state.range(0));
    const float spacing = static_cast<float>(state.range(1)) / 10.0f;
    const int columns = 40;
    for (int i = 0; i < n; ++i) {
        auto& o = scene.create("mover");
        o.localPosition = {(i % columns) * spacing, (i / columns) * spacing, 0};
        o.addComponent<engine::BoxCollider>().isTrigger = true;
        auto& rb = o.addComponent<engine::RigidBody>();
        rb.gravityScale = 0;
        rb.velocity = {1.0f, 0.5f};
        o.addComponent<ContactCounter>();
    }
    rt.input().beginFrame();
    rt.frame(1 / 60.0f); // bodies and fixtures are made on the first step
    for (auto _ : state) {
        rt.input().beginFrame();
        rt.frame(1 / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["contacts"] = static_cast<double>(scene.system<engine::PhysicsWorld>()->contactCount());
}
// Spacing in tenths: 2.0 keeps the unit boxes apart, 0.9 overlaps each with its neighbours.
BENCHMARK(FrameWithMovingTriggers)
    ->ArgNames({"bodies", "spacing_x10"})
    ->Args({1000, 20})
    ->Args({1000, 9})
    ->Unit(benchmark::kMicrosecond);

} // namespace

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

// The idle scene's physics: n static colliders (field plots, buttons, ranges; a tenth of them
// triggers, a quarter under a parent, as content nests them), apart from each other, and one
// frozen rigid body that touches a few of them (the hand resting over the field). Nothing
// moves and nothing changes, so the step should cost the same whatever n is.
void IdlePhysicsStep(benchmark::State& state) {
    engine::Runtime rt;
    engine::setUpRuntime(rt);
    auto& scene = rt.newScene("bench");
    const int n = static_cast<int>(state.range(0));
    const int columns = 100;
    engine::GameObject* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        bool nested = i % 4 == 0;
        if (nested && i % 40 == 0) {
            parent = &scene.create("row");
            parent->localPosition = {0, (i / columns) * 2.0f, 0};
        }
        auto& o = scene.create("plot", nested ? parent : nullptr);
        engine::Vec3 at{(i % columns) * 2.0f, (i / columns) * 2.0f, 0};
        o.localPosition = nested ? at - parent->localPosition : at;
        o.addComponent<engine::BoxCollider>().isTrigger = i % 10 == 0;
    }
    auto& hand = scene.create("hand");
    hand.localPosition = {1, 0, 0};
    auto& box = hand.addComponent<engine::BoxCollider>();
    box.size = {3, 0.5f};
    box.isTrigger = true;
    auto& rb = hand.addComponent<engine::RigidBody>();
    rb.gravityScale = 0;
    rb.constraints = engine::RigidBodyConstraints::FreezeAll;
    hand.addComponent<ContactCounter>();

    auto& physics = *scene.system<engine::PhysicsWorld>();
    engine::Time time;
    time.deltaTime = time.unscaledDeltaTime = 1 / 60.0f;
    physics.physicsStep(time); // bodies and fixtures are made on the first step
    for (auto _ : state)
        physics.physicsStep(time);
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(IdlePhysicsStep)
    ->ArgName("colliders")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

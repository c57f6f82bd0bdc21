// Costs of the engine core: per-frame updates, idle frames, template copies and removal.
#include "engine/content/instantiate.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/media/camera.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/text.h"

#include <benchmark/benchmark.h>

namespace {

class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter)
public:
    int ticks = 0;
    float value = 0;
    void Update() override {
        ++ticks;
        value += time().deltaTime;
    }
};

void FrameWithUpdatingComponents(benchmark::State& state) {
    engine::Runtime rt;
    engine::setUpRuntime(rt);
    auto& scene = rt.newScene("bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        scene.create("o").addComponent<Counter>();
    rt.frame(1 / 60.0f);
    for (auto _ : state)
        rt.frame(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void InstantiateAndRemoveTenObjectTemplate(benchmark::State& state) {
    engine::Runtime rt;
    engine::setUpRuntime(rt);
    auto& scene = rt.newScene("bench");
    // A prototype outside the scene: a root with nine children, each with a sprite.
    engine::GameObject root("proto");
    std::vector<std::unique_ptr<engine::GameObject>> kids;
    for (int i = 0; i < 9; ++i) {
        kids.push_back(std::make_unique<engine::GameObject>("child"));
        kids.back()->setParent(&root);
        kids.back()->addComponent<engine::Sprite>();
    }
    root.addComponent<Counter>();
    for (auto _ : state) {
        engine::GameObject* copy = engine::instantiate(scene, root, engine::Vec3{1, 2, 0});
        scene.remove(copy);
        scene.endFrame();
    }
}
BENCHMARK(InstantiateAndRemoveTenObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

// A frame of a scene where nothing changes, with n texts on the canvas and n sprites in the
// world: what the frame loop itself costs per frame as a scene grows. The canvas pointer runs
// every frame; its list of canvas elements is kept while the hierarchy stays the same.
void IdleFrameWithCanvas(benchmark::State& state) {
    engine::Runtime rt;
    engine::setUpRuntime(rt);
    auto& scene = rt.newScene("bench");
    scene.create("camera").addComponent<engine::Camera>();
    engine::GameObject& canvas = scene.create("Canvas");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject& panel = scene.create("panel", &canvas);
        if (i % 10 == 0) panel.addComponent<engine::Group>();
        scene.create("label", &panel).addComponent<engine::Text>().text = "label";
        scene.create("sprite").addComponent<engine::Sprite>();
    }
    rt.frame(1 / 60.0f);
    for (auto _ : state)
        rt.frame(1 / 60.0f);
}
BENCHMARK(IdleFrameWithCanvas)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

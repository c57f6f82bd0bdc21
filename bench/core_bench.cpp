// Costs of the engine core: per-frame updates, idle frames, template copies and removal.
#include "engine/content/instantiate.h"
#include "engine/content/library.h"
#include "engine/content/registry.h"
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

// Templates chained through "base", n deep, with 100 more templates on the deepest: loading
// them all should grow with the number of templates, not with templates times depth (the
// time per template stays flat as n grows).
void LoadTemplatesOnALongBaseChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::ComponentRegistry::add<Counter>();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Library library("/nonexistent-termfield-content");
        library.provide("templates/c0.json", R"({"name": "root", "components": [{"type": "Counter"}]})");
        for (int i = 1; i < depth; ++i)
            library.provide("templates/c" + std::to_string(i) + ".json",
                            R"({"base": "c)" + std::to_string(i - 1) + R"(", "name": "c)" +
                                std::to_string(i) + "\"}");
        for (int k = 0; k < 100; ++k)
            library.provide("templates/leaf" + std::to_string(k) + ".json",
                            R"({"base": "c)" + std::to_string(depth - 1) + R"("})");
        state.ResumeTiming();
        for (int i = 0; i < depth; ++i)
            benchmark::DoNotOptimize(&library.prototype("c" + std::to_string(i)));
        for (int k = 0; k < 100; ++k)
            benchmark::DoNotOptimize(&library.prototype("leaf" + std::to_string(k)));
    }
    state.counters["us_per_template"] =
        benchmark::Counter(static_cast<double>(state.iterations() * (depth + 100)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadTemplatesOnALongBaseChain)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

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

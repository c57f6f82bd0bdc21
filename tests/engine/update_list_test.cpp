// The scene's update list holds only components whose type has an Update: decided when the
// type is registered, inherited overrides included, and every component with one still ticks.
#include "support/test_runtime.h"

#include "engine/content/registry.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class InheritedTicker : public Ticker {
    ENGINE_COMPONENT(InheritedTicker)
};

class Still : public engine::Component {
    ENGINE_COMPONENT(Still)
};

TEST(UpdateList, OnlyTypesWithAnUpdateJoinItAndEachOfThemTicks) {
    testing_support::TestRuntime t; // registers the engine's own types
    engine::ComponentRegistry::add<Ticker>();
    engine::ComponentRegistry::add<InheritedTicker>();
    engine::ComponentRegistry::add<Still>();
    const std::pair<const char*, bool> cases[] = {
        {"Ticker", true},  {"InheritedTicker", true}, {"Still", false},
        {"Sprite", false}, {"NeverRegistered", true}, // unknown types are updated
    };
    for (auto [type, handles] : cases)
        EXPECT_EQ(engine::handlesUpdateOf(type), handles) << type;

    engine::GameObject& o = t.scene().create("o");
    auto& ticker = o.addComponent<Ticker>();
    o.addComponent<Still>();
    auto& inherited = o.addComponent<InheritedTicker>();
    t.frames(3);
    EXPECT_EQ(ticker.ticks, 3);
    EXPECT_EQ(inherited.ticks, 3);
}

} // namespace

// The pieces of the engine demo scene: a run counter kept in the stored settings, a spawner
// that drops copies of a template on a timed sequence, and a goal whose trigger catches them.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace demos {

class DemoCounter : public engine::Component {
    ENGINE_COMPONENT(DemoCounter)
public:
    int runs = 0;
    void Awake() override;
    void fields(engine::Fields& f) override { f("runs", runs); }
};

class DemoSpawner : public engine::Component {
    ENGINE_COMPONENT(DemoSpawner)
public:
    engine::TemplateRef ball;
    int count = 5;
    float interval = 0.25f;
    int spawned = 0;
    void Start() override { spawn(); }
    void fields(engine::Fields& f) override {
        f("ball", ball)("count", count)("interval", interval)("spawned", spawned);
    }

private:
    engine::Sequence spawn();
};

class DemoGoal : public engine::Component {
    ENGINE_COMPONENT(DemoGoal)
public:
    int caught = 0;
    void OnTriggerEnter(engine::GameObject& other) override;
    void fields(engine::Fields& f) override { f("caught", caught); }
};

} // namespace demos

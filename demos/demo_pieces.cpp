/*
 * Counts runs, spawned copies and caught balls, each piece driven by an engine callback or a timed
 * wait.
 */
#include "demos/demo_pieces.h"

#include "engine/content/instantiate.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace demos {

void DemoCounter::Awake() {
    runs = runtime().settings().raiseInt("demoRuns");
    if (auto* text = gameObject().getComponent<engine::Text>()) text->text = "run " + std::to_string(runs);
}

engine::Sequence DemoSpawner::spawn() {
    while (spawned < count) {
        engine::instantiate(scene(), ball, gameObject().position());
        ++spawned;
        // The first copy appears at once, so 5 copies at 0.25 s take about one second.
        co_await engine::seconds(interval);
    }
}

void DemoGoal::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "ball") return;
    ++caught;
    engine::tween::scale(gameObject(), 1.3f, 0.3f).from();
    engine::tween::fadeSprite(other, 0, 0.3f);
    // The removal waits out the 0.3 s fade.
    scene().remove(&other, 0.3f);
}

} // namespace demos

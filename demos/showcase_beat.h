// The showcase scene's metronome: fires a trigger of an animator on a steady beat (the star
// bounces every two seconds), so the animator's clips show without anyone pressing a button.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"

#include <string>

namespace demos {

class ShowcaseBeat : public engine::Component {
    ENGINE_COMPONENT(ShowcaseBeat)
public:
    engine::Ref<engine::Animator> animator;
    std::string trigger = "Bounce";
    float interval = 2; // seconds between beats
    int beats = 0;

    // The first beat is counted from Start, once every field is set; later activations
    // start a fresh beat at once.
    void Start() override { beat(); }
    void OnEnable() override {
        if (started()) beat();
    }
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override {
        f("animator", animator)("trigger", trigger)("interval", interval)("beats", beats);
    }

private:
    engine::Sequence beat();
};

} // namespace demos

// Animation state driven by bool flags (a clip loops while its flag is true) and triggers
// (a clip plays once, then the default state returns). Rules read and set this state;
// the AnimationPlayback system advances the clips every frame (frame step 7).
//
// Clips are bound by name: `flagClips` maps a flag to the clip that loops while the flag is
// true, `triggerClips` maps a trigger to the clip that plays once each time it fires. The
// clip format (inline, or a shared file under content/animations/) is described in
// animation_clip.h.
//
// Playback rules:
//   - A trigger that fires starts its clip from the beginning, over whatever plays (also over
//     itself). Triggers without a clip only count.
//   - When no trigger clip plays, the clip of a true flag loops: the one already looping while
//     its flag stays true, else the first true flag by name.
//   - Default state (no clip): every property a clip animated gets back the value it had when
//     that clip started. The same happens when one clip takes over from another, before the
//     new clip starts, and when the animator's object is deactivated or removed, so a pooled
//     object comes back looking like its template.
//   - A clip starts at time 0 in the frame it is chosen; a trigger clip ends (and the default
//     state returns) in the frame its time reaches its length.
#pragma once

#include "engine/content/fields.h"
#include "engine/media/animation_clip.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::map<std::string, bool> flags;
    std::map<std::string, int> triggers; // times each trigger was fired
    std::string lastTrigger;

    std::map<std::string, AnimationClip> flagClips;
    std::map<std::string, AnimationClip> triggerClips;
    bool unscaledTime = false; // clips run on while the game is paused (menus)

    void SetBool(const std::string& name, bool value) { flags[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = flags.find(name);
        return it != flags.end() && it->second;
    }
    void SetTrigger(const std::string& name) {
        ++triggers[name];
        lastTrigger = name;
    }
    int triggerCount(const std::string& name) const {
        auto it = triggers.find(name);
        return it == triggers.end() ? 0 : it->second;
    }

    // --- playback
    // The flag or trigger whose clip plays now; empty in the default state.
    const std::string& playingClip() const { return playingName_; }
    bool playingTrigger() const { return playing_ == Playing::Trigger; }
    float clipTime() const { return time_; }
    // One frame of playback (called by AnimationPlayback with this frame's delta).
    void advance(float deltaTime);
    // Ends any clip and puts the animated properties back.
    void returnToDefault();

    void Awake() override;
    void OnDisable() override;
    void validate(Validator& v) const override;

    void fields(Fields& f) override {
        f("flags", flags)("triggers", triggers)("lastTrigger", lastTrigger)("flagClips", flagClips)(
            "triggerClips", triggerClips)("unscaledTime", unscaledTime);
        // Playback state is shown in dumps; content never sets it.
        if (f.mode() == Fields::Mode::Dump) f("playingClip", playingName_)("clipTime", time_);
    }

private:
    enum class Playing { None, Flag, Trigger };
    struct Saved {
        ObjectHandle target;
        AnimProperty property;
        AnimKey value;
    };

    std::string firedTrigger();
    const std::string* chosenFlag() const;
    void start(Playing kind, const std::string& name, const AnimationClip& clip);
    void sample(float time);
    // Calls the clip's events whose time lies in (from, to], or [from, to] at a clip's start.
    void fireEvents(float from, float to, bool atStart);

    Playing playing_ = Playing::None;
    std::string playingName_;
    AnimationClip clip_;
    float time_ = 0;
    std::vector<ObjectHandle> targets_; // per track of clip_
    std::vector<Saved> saved_;
    std::map<std::string, int> seenTriggers_;
};

} // namespace engine

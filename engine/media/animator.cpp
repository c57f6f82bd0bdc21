/*
 * Plays animation clips on an animator's object and its children, one frame for each call of
 * advance. A newly fired trigger is looked for first, then a running trigger clip is carried on,
 * and after that the clip of a true flag is started or looped. start finds the objects behind the
 * tracks and saves what they are about to overwrite, sample writes the values for the current
 * time, and returnToDefault puts the saved ones back. Writes and events can run component code
 * that ends the clip, so the loops hold their own copy and compare it with clip_.
 */
#include "engine/media/animator.h"

#include "engine/content/registry.h"
#include "engine/content/validator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <cmath>

namespace engine {

namespace {

// Where an alpha track writes: the group fades a whole panel, so it wins over the pictures.
float* alphaOf(GameObject& o) {
    if (auto* g = o.getComponent<Group>()) return &g->alpha;
    if (auto* s = o.getComponent<Sprite>()) return &s->color.a;
    if (auto* i = o.getComponent<Image>()) return &i->color.a;
    if (auto* t = o.getComponent<Text>()) return &t->color.a;
    return nullptr;
}

Asset* pictureOf(GameObject& o) {
    if (auto* s = o.getComponent<Sprite>()) return &s->image;
    if (auto* i = o.getComponent<Image>()) return &i->sprite;
    return nullptr;
}

// Single numbers travel in number.x and the active state as 1 or 0, the encoding write expects, so
// a saved key can go straight back through write. Without a component for alpha or picture the key
// keeps its initial value, and write skips such an object in the same way.
AnimKey read(GameObject& o, AnimProperty p) {
    AnimKey k;
    switch (p) {
    case AnimProperty::Scale:
        k.number = o.localScale;
        break;
    case AnimProperty::Position:
        k.number = o.localPosition;
        break;
    case AnimProperty::Rotation:
        k.number.x = o.localRotation;
        break;
    case AnimProperty::Alpha:
        if (float* a = alphaOf(o)) k.number.x = *a;
        break;
    case AnimProperty::Sprite:
        if (Asset* a = pictureOf(o)) k.asset = *a;
        break;
    case AnimProperty::Active:
        k.number.x = o.activeSelf() ? 1.0f : 0.0f;
        break;
    }
    return k;
}

void write(GameObject& o, AnimProperty p, const AnimKey& k, int axes) {
    switch (p) {
    case AnimProperty::Scale:
    case AnimProperty::Position: {
        auto& field = p == AnimProperty::Scale ? o.localScale : o.localPosition;
        Vec3 v = field;
        v.x = k.number.x;
        v.y = k.number.y;
        // Unless the track drives three axes, z keeps its present value: a two-axis move of an
        // object at z 4 leaves it at 4.
        if (axes == 3) v.z = k.number.z;
        field = v;
        break;
    }
    case AnimProperty::Rotation:
        o.localRotation = k.number.x;
        break;
    case AnimProperty::Alpha:
        if (float* a = alphaOf(o)) *a = k.number.x;
        break;
    case AnimProperty::Sprite:
        if (Asset* a = pictureOf(o)) *a = k.asset;
        break;
    case AnimProperty::Active: {
        bool on = k.number.x != 0;
        // Called on a change only, so a track that holds one value does not call setActive every
        // frame.
        if (o.activeSelf() != on) o.setActive(on);
        break;
    }
    }
}

GameObject* targetOf(GameObject& self, const std::string& path) {
    return path.empty() ? &self : self.findChild(path);
}

} // namespace

void Animator::Awake() {
    // Fire counts loaded with the object (or copied from a template) are history, not news.
    seenTriggers_ = triggers;
}

void Animator::OnDisable() {
    returnToDefault();
    // Fires counted up to now are dropped, so none of them starts a clip when the object comes
    // back.
    seenTriggers_ = triggers;
}

// Marks each changed count as seen, also for triggers without a clip, so a count that rose from 2
// to 5 since the last frame starts its clip once. If lastTrigger has no clip, the first fired name
// in map order is kept.
std::string Animator::firedTrigger() {
    std::string fired;
    for (auto& [name, count] : triggers) {
        // A name not seen before is added with 0, so a trigger's very first fire already differs
        // from it.
        int& seen = seenTriggers_[name];
        if (count == seen) continue;
        seen = count;
        auto clip = triggerClips.find(name);
        if (clip == triggerClips.end() || !clip->second) continue;
        // Of several fired in one frame, the last one fired wins.
        if (fired.empty() || name == lastTrigger) fired = name;
    }
    return fired;
}

// The result points at playingName_ or at a key of flagClips, so it holds only until one of those
// changes.
const std::string* Animator::chosenFlag() const {
    if (playing_ == Playing::Flag && GetBool(playingName_)) return &playingName_;
    for (auto& [name, clip] : flagClips)
        if (clip && GetBool(name)) return &name;
    return nullptr;
}

void Animator::start(Playing kind, const std::string& name, const AnimationClip& clip) {
    returnToDefault();
    playing_ = kind;
    playingName_ = name;
    clip_ = clip;
    time_ = 0;
    GameObject& self = gameObject();
    targets_.clear();
    for (auto& track : clip_->tracks) {
        GameObject* target = targetOf(self, track.target);
        // A track whose path finds nothing still gets an empty handle, which keeps targets_ in
        // step with the clip's tracks for sample.
        targets_.push_back(target ? target->handle() : ObjectHandle{});
        if (!target) continue;
        // Two tracks may drive the same property of one object; it is saved once and so restored
        // once.
        bool known = false;
        for (auto& s : saved_)
            known = known || (s.target == target->handle() && s.property == track.property);
        if (!known) saved_.push_back({target->handle(), track.property, read(*target, track.property)});
    }
}

void Animator::sample(float time) {
    // Switching a child on or off runs its components' OnEnable/OnDisable, which may end this
    // clip (by deactivating this object); hold the clip and stop as soon as it is no longer ours.
    AnimationClip clip = clip_;
    const auto& tracks = clip->tracks;
    // The conditions are checked anew before each track because a write can lead to
    // returnToDefault, which empties both targets_ and clip_.
    for (std::size_t i = 0; i < tracks.size() && i < targets_.size() && clip_.sameAs(clip); ++i) {
        GameObject* target = targets_[i].resolve();
        if (!target) continue;
        const AnimTrack& t = tracks[i];
        // These two need the key itself, as a picture sits in its asset and not in its number.
        if (t.property == AnimProperty::Sprite || t.property == AnimProperty::Active) {
            write(*target, t.property, t.keyAt(time), t.axes);
        } else {
            AnimKey k;
            k.number = t.numberAt(time);
            write(*target, t.property, k, t.axes);
        }
    }
}

void Animator::returnToDefault() {
    // State first: putting an object back on may run code that ends playback again.
    std::vector<Saved> saved = std::move(saved_);
    saved_.clear();
    targets_.clear();
    clip_ = {};
    playing_ = Playing::None;
    playingName_.clear();
    time_ = 0;
    // read took whole vectors, so all three axes are written back. Objects that are gone by now
    // are skipped.
    for (auto& s : saved)
        if (GameObject* o = s.target.resolve()) write(*o, s.property, s.value, 3);
}

void Animator::fireEvents(float from, float to, bool atStart) {
    if (!clip_ || clip_->events.empty()) return;
    // An event's call may end this clip or remove the object; stop once the clip is not ours.
    AnimationClip clip = clip_;
    for (const AnimEvent& e : clip->events) {
        if (!clip_.sameAs(clip) || gameObject().removing()) return;
        // The open lower end keeps an event on a frame boundary from being called twice: one at
        // 0.5 belongs to the step 0.4 to 0.5, not to 0.5 to 0.6. At a clip's start the lower end
        // is closed, or an event at time 0 would be lost.
        if (e.time > to || (atStart ? e.time < from : e.time <= from)) continue;
        const auto* call = ComponentRegistry::findIntMethod(e.method);
        if (!call) continue;
        // "Door.Open" gives the type "Door". The animator's own object is asked first, then the
        // scene's active objects in order, and the first component found takes the call. If there
        // is none, the event does nothing.
        std::string type = e.method.substr(0, e.method.find('.'));
        Component* c = gameObject().componentByType(type);
        for (std::size_t i = 0; !c && i < scene().objects().size(); ++i) {
            GameObject& o = *scene().objects()[i];
            if (o.activeInHierarchy() && !o.removing()) c = o.componentByType(type);
        }
        if (c) (*call)(*c, e.argument);
    }
}

void Animator::advance(float dt) {
    if (flagClips.empty() && triggerClips.empty()) return;
    std::string fired = firedTrigger();
    if (!fired.empty()) {
        start(Playing::Trigger, fired, triggerClips[fired]);
        sample(0);
        // If sample has already ended the clip, clip_ is empty and this returns at once.
        fireEvents(0, 0, true);
        return;
    }
    if (playing_ == Playing::Trigger) {
        float before = time_;
        time_ += dt;
        if (time_ < clip_.length()) {
            sample(time_);
            fireEvents(before, time_, false);
            return;
        }
        // The last events are called before the state is cleared. With length 1, time 0.95 and a
        // step of 0.1, those after 0.95 up to 1 are called, the rest of the step is dropped, and a
        // flag clip can start below in this same frame.
        fireEvents(before, clip_.length(), false);
        returnToDefault();
    }
    const std::string* flag = chosenFlag();
    if (!flag) {
        if (playing_ == Playing::Flag) returnToDefault();
        return;
    }
    if (playing_ != Playing::Flag || playingName_ != *flag) {
        std::string name = *flag; // start() clears playingName_, which flag may point at
        start(Playing::Flag, name, flagClips[name]);
        sample(0);
        fireEvents(0, 0, true);
        return;
    }
    float before = time_;
    time_ += dt;
    float length = clip_.length();
    // With length 1, a step of 0.3 from 0.9 reaches 1.2 and wraps to 0.2: events in (0.9, 1] are
    // called, then those in [0, 0.2]. A clip of length 0 is held at time 0 and calls no events
    // after its start.
    bool looped = length > 0 && time_ >= length;
    if (length > 0)
        time_ = std::fmod(time_, length);
    else
        time_ = 0;
    sample(time_);
    if (looped) {
        AnimationClip clip = clip_;
        fireEvents(before, length, false);
        // An event in the tail may have ended the clip, and then its head must not be called.
        if (clip_.sameAs(clip)) fireEvents(0, time_, true);
    } else if (length > 0) {
        fireEvents(before, time_, false);
    }
}

void Animator::validate(Validator& v) const {
    auto check = [&](const char* field, const std::map<std::string, AnimationClip>& clips) {
        for (auto& [name, clip] : clips) {
            if (!clip) continue;
            for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
                const AnimTrack& t = clip->tracks[i];
                std::string where = std::string(field) + "/" + name + " track " + std::to_string(i) + ": ";
                GameObject* target = targetOf(gameObject(), t.target);
                v.require(target != nullptr, where + "object \"" + gameObject().name +
                                                 "\" needs a child at \"" + t.target + "\"");
                // Alpha and picture live on components, which an object may lack; the other
                // properties belong to the object itself.
                if (t.property == AnimProperty::Alpha)
                    v.require(alphaOf(*target) != nullptr,
                              where + "\"" + target->name +
                                  "\" must carry a Group, Sprite, Image or Text for alpha");
                if (t.property == AnimProperty::Sprite)
                    v.require(pictureOf(*target) != nullptr,
                              where + "\"" + target->name +
                                  "\" must carry a Sprite or Image to swap its picture");
            }
        }
    };
    check("flagClips", flagClips);
    check("triggerClips", triggerClips);
}

} // namespace engine

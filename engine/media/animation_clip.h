// Animation clips: keyframe tracks that an Animator plays on its object and its children.
//
// A clip is written inline in the Animator's entry, or in a file of its own that several
// templates share (by convention content/animations/<name>.json), named by its path:
//
//   { "type": "Animator",
//     "triggerClips": {
//       "hit": { "length": 0.3, "tracks": [
//         { "property": "scale", "keys": [[0, 1], [0.15, 1.3], [0.3, 1]] },
//         { "property": "alpha", "target": "body", "keys": [[0, 1], [0.1, 0.3], [0.3, 1]] } ] } },
//     "flagClips": { "walking": "animations/walk.json" } }
//
// A clip file holds the same object as an inline clip ({"length": ..., "tracks": [...]}).
//
// Track keys:
//   "property"       scale | position | rotation | alpha | sprite | active
//   "target"         child path relative to the animator's object ("body/sprite"); omitted,
//                    "" or "." for the object itself. An active track needs a child: an
//                    object that switches itself off would stop its own animator.
//   "keys"           [[seconds, value], ...] in time order. Values by property:
//                      scale     number (uniform) or [x, y] or [x, y, z]
//                      position  [x, y] (z untouched) or [x, y, z], local to the parent
//                      rotation  degrees about z
//                      alpha     0..1, of the target's Group, else Sprite, Image or Text
//                      sprite    a file under content/: Sprite.image, else Image.sprite
//                      active    true or false
//   "interpolation"  "linear" (default for numbers) or "step"; sprite and active always step.
// "length" is the clip's duration in seconds; it defaults to the time of its last key or event.
//
// Events: "events": [[seconds, "Component.Method", number], ...] call a bound operation that
// takes a whole number (engine/content/registry.h) when playback passes their time, once per
// pass (a looping clip calls them on every loop). The call goes to that component on the
// animator's object, or else to the first active one in the scene (a scene-wide service such
// as the hit pause).
// Before the first key a track holds the first value, after the last key the last one.
#pragma once

#include "engine/content/fields.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimProperty { Scale, Position, Rotation, Alpha, Sprite, Active };
template <> struct EnumNames<AnimProperty> {
    static constexpr std::pair<const char*, AnimProperty> values[] = {
        {"scale", AnimProperty::Scale},       {"position", AnimProperty::Position},
        {"rotation", AnimProperty::Rotation}, {"alpha", AnimProperty::Alpha},
        {"sprite", AnimProperty::Sprite},     {"active", AnimProperty::Active}};
};

// One value of a track. Numbers live in `number` (rotation and alpha in x; active as 0 or 1),
// sprite keys in `asset`.
struct AnimKey {
    float time = 0;
    Vec3 number{};
    Asset asset;
};

struct AnimTrack {
    AnimProperty property = AnimProperty::Scale;
    std::string target; // child path; empty for the animator's own object
    bool step = false;
    int axes = 3; // position and scale written as [x, y] leave z alone
    std::vector<AnimKey> keys;

    // The value at `time`: the key itself when stepping, else linear between neighbours.
    const AnimKey& keyAt(float time) const;
    Vec3 numberAt(float time) const;
};

struct AnimEvent {
    float time = 0;
    std::string method; // "Type.Method"
    int argument = 0;
};

struct AnimClipData {
    float length = 0;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; // in time order
    std::string file;              // content path the clip came from; empty when written inline
};

// A clip as a field value. Its data never changes after loading, so copies of a template
// share one clip instead of copying every key.
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::shared_ptr<const AnimClipData> data) : data_(std::move(data)) {}

    explicit operator bool() const { return data_ != nullptr; }
    const AnimClipData* operator->() const { return data_.get(); }
    const AnimClipData& operator*() const { return *data_; }
    float length() const { return data_ ? data_->length : 0; }
    bool sameAs(const AnimationClip& o) const { return data_ == o.data_; }

    // Reads a clip object ({"length", "tracks", "events"}); fails through the context on bad data.
    static AnimationClip parse(const Json& j, LoadContext& c);
    Json toJson() const;

private:
    std::shared_ptr<const AnimClipData> data_;
};

template <> struct FieldTraits<AnimationClip> : PlainTraits<AnimationClip> {
    static void load(const Json& j, AnimationClip& v, LoadContext& c);
    // A clip from a file dumps as its path, an inline one in full.
    static Json dump(const AnimationClip& v);
};

} // namespace engine

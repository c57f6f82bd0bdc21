/*
 * Turns clip JSON into clip data, samples tracks at a time, and writes clips back as JSON. Loading
 * a field starts from either an inline object or a path; both go through the same clip parser,
 * which reads tracks first, then events, then the length that may default from them. Problems are
 * reported through the load context, and the code after a failed check relies on that report not
 * returning. Sampling does no checks of its own: it depends on parsing having left each track with
 * at least one key, in time order.
 */
#include "engine/media/animation_clip.h"

#include "engine/content/content_json.h"
#include "engine/content/library.h"
#include "engine/content/registry.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Pushes a key on the context for the lifetime of the scope, so every failure names its place.
struct At {
    LoadContext& c;
    // A key is a name or a list index, and nested scopes build the whole path: a bad value in the
    // third key of the first track is reported under tracks, 0, keys, 2, 1.
    template <class K> At(LoadContext& ctx, K key) : c(ctx) { c.push(key); }
    ~At() { c.pop(); }
};

// Properties with no value between two keys. Parsing forces them to step, and writing leaves their
// interpolation out because it is implied.
bool discrete(AnimProperty p) {
    return p == AnimProperty::Sprite || p == AnimProperty::Active;
}

// Needs track.property to be set already, since it decides which JSON type is accepted and whether
// the result goes to key.number or key.asset.
void loadValue(const Json& j, AnimTrack& track, AnimKey& key, LoadContext& c) {
    switch (track.property) {
    case AnimProperty::Scale:
        // A bare number fills all three axes, so 1.3 becomes {1.3, 1.3, 1.3}, and leaves
        // track.axes alone. If the first key is a bare number, axes keeps its default of 3 and a
        // later [x, y] key is refused.
        if (j.is_number()) {
            float s = j.get<float>();
            key.number = {s, s, s};
            return;
        }
        [[fallthrough]];
    case AnimProperty::Position: {
        if (!j.is_array())
            c.fail(track.property == AnimProperty::Scale ? "expected a number, [x, y] or [x, y, z]"
                                                         : "expected [x, y] or [x, y, z]");
        FieldTraits<Vec3>::load(j, key.number, c);
        int axes = static_cast<int>(j.size());
        // The first key fixes the axis count for the track, so a position track cannot start with
        // [x, y] and then give a z.
        if (&key == &track.keys.front())
            track.axes = axes;
        else if (axes != track.axes)
            c.fail("expected " + std::to_string(track.axes) + " numbers like the first key");
        return;
    }
    case AnimProperty::Rotation:
    case AnimProperty::Alpha:
        if (!j.is_number()) c.fail("expected a number");
        key.number = {j.get<float>(), 0, 0};
        return;
    case AnimProperty::Sprite:
        if (!j.is_string()) c.fail("expected a file path under content/");
        FieldTraits<Asset>::load(j, key.asset, c);
        return;
    case AnimProperty::Active:
        if (!j.is_boolean()) c.fail("expected true or false");
        key.number = {j.get<bool>() ? 1.0f : 0.0f, 0, 0};
        return;
    }
}

AnimTrack parseTrack(const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("expected a track {\"property\": ..., \"keys\": [[time, value], ...]}");
    for (auto& [k, v] : j.items())
        if (k != "property" && k != "target" && k != "keys" && k != "interpolation") {
            At at(c, k);
            c.fail("expected one of property, target, keys, interpolation");
        }
    AnimTrack track;
    if (!j.contains("property")) c.fail("expected a \"property\"");
    {
        // The block ends this scope early, so that "property" is off the path before other keys
        // are checked.
        At at(c, "property");
        FieldTraits<AnimProperty>::load(j["property"], track.property, c);
    }
    if (j.contains("target")) {
        At at(c, "target");
        FieldTraits<std::string>::load(j["target"], track.target, c);
        // Both spellings of the animator's own object become the empty string, so the active check
        // below catches "." as well.
        if (track.target == ".") track.target.clear();
        if (!track.target.empty() && track.target[0] == '/')
            c.fail("expected a child path relative to the animator's object");
    }
    if (track.property == AnimProperty::Active && track.target.empty()) {
        At at(c, "target");
        c.fail("expected a child path: an active track that switched off the animator's own object would "
               "stop it");
    }
    track.step = discrete(track.property);
    if (j.contains("interpolation")) {
        At at(c, "interpolation");
        const Json& m = j["interpolation"];
        if (m == "step")
            track.step = true;
        else if (m == "linear" && !discrete(track.property))
            track.step = false;
        else
            c.fail(discrete(track.property) ? "expected \"step\" (sprite and active tracks cannot blend)"
                                            : "expected \"linear\" or \"step\"");
    }
    if (!j.contains("keys")) c.fail("expected \"keys\": [[time, value], ...]");
    // Stays open until the function returns, so each key's index and value are reported beneath
    // "keys".
    At atKeys(c, "keys");
    const Json& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) c.fail("expected a list of at least one [time, value]");
    // Sized once up front: the key references taken in the loop stay valid, and loadValue can
    // recognise the first key by its address.
    track.keys.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        At at(c, i);
        const Json& k = keys[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) c.fail("expected [time, value]");
        AnimKey& key = track.keys[i];
        key.time = k[0].get<float>();
        if (key.time < 0) c.fail("expected a time of 0 seconds or later");
        // Equal times are allowed and make a jump: with two keys at 1 s, sampling blends towards
        // the first before 1 s and returns the second from 1 s on.
        if (i > 0 && key.time < track.keys[i - 1].time) c.fail("expected keys in time order");
        At atValue(c, 1);
        loadValue(k[1], track, key, c);
    }
    return track;
}

// The inverse of loadValue. A uniform scale of 1.3 comes out as [1.3, 1.3, 1.3], which loads back
// to the same numbers.
Json valueJson(const AnimTrack& t, const AnimKey& k) {
    switch (t.property) {
    case AnimProperty::Scale:
    case AnimProperty::Position:
        if (t.axes == 2) return Json::array({k.number.x, k.number.y});
        return Json::array({k.number.x, k.number.y, k.number.z});
    case AnimProperty::Rotation:
    case AnimProperty::Alpha:
        return k.number.x;
    case AnimProperty::Sprite:
        return k.asset.path;
    case AnimProperty::Active:
        return k.number.x != 0;
    }
    return nullptr;
}

} // namespace

// Needs a non-empty track. With keys at 0, 0.15 and 0.3, time 0.2 finds 0.3 as the first later key
// and steps back to 0.15; time 0.15 exactly also gives the 0.15 key.
const AnimKey& AnimTrack::keyAt(float time) const {
    // The last key at or before `time` (the first key before the track begins).
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

Vec3 AnimTrack::numberAt(float time) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().number;
    if (next == keys.end() || step) return (next - 1)->number;
    const AnimKey& a = *(next - 1);
    const AnimKey& b = *next;
    float span = b.time - a.time;
    // Here a.time <= time < b.time, so k runs from 0 up to but not including 1. Between 1.3 at
    // 0.15 s and 1 at 0.3 s, time 0.225 gives k = 0.5 and the value 1.15.
    float k = span > 0 ? (time - a.time) / span : 1.0f;
    return a.number + (b.number - a.number) * k;
}

AnimationClip AnimationClip::parse(const Json& j, LoadContext& c) {
    if (!j.is_object())
        c.fail("expected a clip {\"length\": seconds, \"tracks\": [...]} or a clip file path");
    for (auto& [k, v] : j.items())
        if (k != "length" && k != "tracks" && k != "events") {
            At at(c, k);
            c.fail("expected one of length, tracks, events");
        }
    auto data = std::make_shared<AnimClipData>();
    if (j.contains("tracks")) {
        At at(c, "tracks");
        if (!j["tracks"].is_array()) c.fail("expected a list of tracks");
        for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
            At atTrack(c, i);
            data->tracks.push_back(parseTrack(j["tracks"][i], c));
        }
    }
    if (j.contains("events")) {
        At at(c, "events");
        if (!j["events"].is_array()) c.fail("expected a list of [time, \"Component.Method\", number]");
        for (std::size_t i = 0; i < j["events"].size(); ++i) {
            At atEvent(c, i);
            const Json& e = j["events"][i];
            // The argument must be written as an integer: 2 is accepted, 2.0 is not.
            if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_string() ||
                !e[2].is_number_integer())
                c.fail("expected [time, \"Component.Method\", whole number]");
            AnimEvent event{e[0].get<float>(), e[1].get<std::string>(), 0};
            if (!(event.time >= 0)) c.fail("expected a time of 0 seconds or later");
            if (!data->events.empty() && event.time < data->events.back().time)
                c.fail("expected events in time order");
            // Looked up while loading, so a misspelt method fails here and not during playback.
            // The components must therefore be registered before a clip with events is parsed.
            if (!ComponentRegistry::findIntMethod(event.method))
                c.fail("expected \"" + event.method +
                       "\" to name an operation that takes a number (\"Component.Method\")");
            At atArgument(c, 2);
            FieldTraits<int>::load(e[2], event.argument, c);
            data->events.push_back(std::move(event));
        }
    }
    // Keys and events are in time order, so the last of each is the latest. Tracks ending at 0.3
    // and 0.2 with an event at 0.5 give a length of 0.5; a clip with neither gets 0.
    float lastKey = 0;
    for (auto& t : data->tracks)
        lastKey = std::max(lastKey, t.keys.back().time);
    if (!data->events.empty()) lastKey = std::max(lastKey, data->events.back().time);
    data->length = lastKey;
    if (j.contains("length")) {
        At at(c, "length");
        // A written length replaces the default and may be shorter or longer than the last key.
        FieldTraits<float>::load(j["length"], data->length, c);
        if (data->length < 0) c.fail("expected a length of 0 seconds or more");
    }
    return AnimationClip(std::move(data));
}

Json AnimationClip::toJson() const {
    if (!data_) return nullptr;
    Json tracks = Json::array();
    for (auto& t : data_->tracks) {
        Json keys = Json::array();
        for (auto& k : t.keys)
            keys.push_back(Json::array({k.time, valueJson(t, k)}));
        Json track = {{"property", FieldTraits<AnimProperty>::dump(t.property)}, {"keys", keys}};
        if (!t.target.empty()) track["target"] = t.target;
        // Only a choice that differs from the default is written; a linear track has no
        // interpolation entry.
        if (t.step && !discrete(t.property)) track["interpolation"] = "step";
        tracks.push_back(track);
    }
    Json clip = {{"length", data_->length}, {"tracks", tracks}};
    if (!data_->events.empty()) {
        Json events = Json::array();
        for (auto& e : data_->events)
            events.push_back(Json::array({e.time, e.method, e.argument}));
        clip["events"] = events;
    }
    return clip;
}

void FieldTraits<AnimationClip>::load(const Json& j, AnimationClip& v, LoadContext& c) {
    if (!j.is_string()) {
        v = AnimationClip::parse(j, c);
        return;
    }
    std::string relative = j.get<std::string>();
    if (!c.library()) c.fail("expected an inline clip (clip files are read from the content folder)");
    std::filesystem::path full = c.library()->checkAsset(relative, c);
    std::ifstream in(full, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json clip = parseContentJson(text.str(), full.string());
    // Errors inside the clip name the clip's own file.
    LoadContext fileContext(full.string(), c.library());
    AnimationClip parsed = AnimationClip::parse(clip, fileContext);
    // The parsed data is const, so it is copied to record the path. Each load builds its own data:
    // two fields naming the same file are not sameAs each other, while copies of one loaded clip
    // are.
    auto data = std::make_shared<AnimClipData>(*parsed);
    data->file = relative;
    v = AnimationClip(std::move(data));
}

Json FieldTraits<AnimationClip>::dump(const AnimationClip& v) {
    // The path is written exactly as it was read, relative to the content folder. An empty clip
    // falls through to toJson, which gives null.
    if (v && !v->file.empty()) return v->file;
    return v.toJson();
}

} // namespace engine

// Animator clips: flags loop their clip while true, triggers play theirs once, and the default
// state puts back what the clips changed; tracks of every property, on children too; clip
// content inline and from files, and the load errors designers see.
#include "support/test_runtime.h"

#include "engine/content/content_error.h"
#include "engine/content/dump.h"
#include "engine/content/fields.h"
#include "engine/content/library.h"
#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Vec3;

// A frame length that adds up exactly in binary, under the runtime's delta cap.
constexpr float kDt = 1.0f / 16.0f;

// Loads the Animator's content fields from JSON text, as a scene file would.
Animator& animatorFrom(GameObject& o, const std::string& json) {
    // The component joins the object before its fields are read, so the clips belong to an
    // Animator that already has an owner. Engine-owned storage keeps the returned reference usable
    // after this helper ends.
    auto& a = o.addComponent<Animator>();
    // The name stands in for a file name. With a null second argument a clip given as a file path
    // is refused, as BadClipsFailNamingThePlace checks, so the JSON passed here must hold its
    // clips inline.
    engine::LoadContext ctx("inline", nullptr);
    engine::Json j = engine::Json::parse(json);
    engine::Fields f = engine::Fields::loader(j, ctx);
    a.fields(f);
    return a;
}

// Notes every number an animation event hands it.
class Notes : public engine::Component {
    ENGINE_COMPONENT(Notes)
public:
    // Keeps the order and the repeats, so a test can tell an event that came twice from one that
    // came once.
    std::vector<int> calls;
    void Note(int n) { calls.push_back(n); }
};
// The lambda runs for its side effect while the program's globals are initialised, before any test
// body. Without the binding, clips that name "Notes.Note" would fail to load, as "Nobody.Nothing"
// does in the bad clip cases.
const bool kNotesBound = [] {
    engine::ComponentRegistry::method<Notes>("Note", &Notes::Note);
    return true;
}();

// GoogleTest builds a new fixture for each TEST_F, so every test starts with its own runtime and
// an untouched crate. The runtime must stay declared before the reference, because members are
// initialised in that order and the crate is created in its scene.
struct Clips : ::testing::Test {
    testing_support::TestRuntime t;
    GameObject& o = t.scene().create("crate");
};

TEST_F(Clips, FlagLoopsItsClipWhileTrueAndRestoresWhenFalse) {
    o.localPosition = {5, 6, 7};
    auto& a = animatorFrom(o, R"({ "flagClips": { "walk": { "length": 0.5, "tracks": [
        { "property": "position", "keys": [[0, [0, 0]], [0.5, [2, 4]]] } ] } } })");

    t.frames(2, kDt);
    EXPECT_EQ(o.localPosition, (Vec3{5, 6, 7})) << "nothing plays while the flag is false";

    // The first frame after the flag is set shows the clip at time 0, so frame n shows (n - 1) /
    // 16 s. Five frames in is 0.25 s, half of the 0.5 s clip, which gives (1, 2). Nine frames in
    // is 0.5 s, which wraps to 0. Eleven frames in is 0.125 s of the second pass, a quarter of the
    // way, which gives (0.5, 1).
    a.SetBool("walk", true);
    t.frame(kDt);
    EXPECT_EQ(a.playingClip(), "walk");
    EXPECT_EQ(o.localPosition, (Vec3{0, 0, 7})) << "starts at its first key; [x, y] leaves z alone";
    t.frames(4, kDt);
    EXPECT_EQ(o.localPosition, (Vec3{1, 2, 7})) << "halfway through, linearly";
    t.frames(4, kDt);
    EXPECT_EQ(o.localPosition, (Vec3{0, 0, 7})) << "at its length it loops to the start";
    t.frames(2, kDt);
    EXPECT_EQ(o.localPosition, (Vec3{0.5f, 1, 7})) << "and keeps going round";

    a.SetBool("walk", false);
    t.frame(kDt);
    EXPECT_EQ(a.playingClip(), "");
    EXPECT_EQ(o.localPosition, (Vec3{5, 6, 7})) << "the default state puts the position back";
}

TEST_F(Clips, TriggerPlaysOnceThenReturnsToDefaultAndRestartsWhenFiredAgain) {
    o.localRotation = 10;
    auto& a = animatorFrom(o, R"({ "triggerClips": { "spin": { "tracks": [
        { "property": "rotation", "keys": [[0, 0], [0.25, 90]] } ] } } })");

    // The clip sets no length, so its last key at 0.25 s serves as one. The frames checked fall at
    // 0, 0.125 and 0.1875 s, giving 0, 45 and 67.5 degrees, and the fifth frame reaches 0.25 s.
    // That frame already shows the default of 10, so the last key's 90 is never seen at a frame's
    // end.
    a.SetTrigger("spin");
    t.frame(kDt);
    EXPECT_TRUE(a.playingTrigger());
    EXPECT_FLOAT_EQ(o.localRotation, 0);
    t.frames(2, kDt);
    EXPECT_FLOAT_EQ(o.localRotation, 45);
    t.frame(kDt);
    EXPECT_FLOAT_EQ(o.localRotation, 67.5f);
    t.frame(kDt);
    EXPECT_EQ(a.playingClip(), "") << "the clip's length (its last key) ends it";
    EXPECT_FLOAT_EQ(o.localRotation, 10);
    t.frames(5, kDt);
    EXPECT_FLOAT_EQ(o.localRotation, 10) << "played once only";

    a.SetTrigger("spin");
    // The second frame is at 0.0625 s, or 22.5 degrees. Had the next firing been ignored while the
    // clip plays, the following frame would show 45 instead of 0.
    t.frames(2, kDt);
    a.SetTrigger("spin");
    t.frame(kDt);
    EXPECT_FLOAT_EQ(o.localRotation, 0) << "firing again restarts it from the beginning";
    // The count goes up with every firing, including the one that cut a playing clip short.
    EXPECT_EQ(a.triggerCount("spin"), 3);
}

TEST_F(Clips, TriggerPlaysOverAFlagClipWhichResumesAfterIt) {
    o.localScale = {2, 2, 2};
    auto& a = animatorFrom(o, R"({
        "flagClips": { "idle": { "length": 1, "tracks": [ { "property": "scale", "keys": [[0, 1], [1, 3]] } ] } },
        "triggerClips": { "hit": { "length": 0.125, "tracks": [
            { "property": "scale", "keys": [[0, [4, 5]]] },
            { "property": "rotation", "keys": [[0, 30]] } ] } } })");
    a.SetBool("idle", true);
    // The fifth frame is at 0.25 s of the one second clip, so the scale is 1 + 0.25 * 2 = 1.5 on
    // each axis.
    t.frames(5, kDt);
    EXPECT_FLOAT_EQ(o.localScale.x, 1.5f);

    a.SetTrigger("hit");
    t.frame(kDt);
    EXPECT_EQ(a.playingClip(), "hit");
    // The z axis tells the two possible starting poses apart: the key [4, 5] leaves z alone, so it
    // shows the default 2, where the flag's pose would have left 1.5.
    EXPECT_EQ(o.localScale, (Vec3{4, 5, 2}))
        << "the trigger clip starts from the defaults, not the flag's pose";
    EXPECT_FLOAT_EQ(o.localRotation, 30);
    // The trigger clip lasts 0.125 s, two frames after its first. The flag was never cleared, so
    // its clip takes over in that same frame at its own time 0, where the single number 1 sets all
    // three axes.
    t.frames(2, kDt);
    EXPECT_EQ(a.playingClip(), "idle") << "the flag's clip comes back in the frame the trigger's ends";
    EXPECT_EQ(o.localScale, (Vec3{1, 1, 1})) << "from its own start";
    EXPECT_FLOAT_EQ(o.localRotation, 0) << "what only the trigger clip touched is back to default";

    // The defaults must survive both clips: the scale goes back to the 2 set before either of them
    // played, not to a value captured when the flag's clip resumed.
    a.SetBool("idle", false);
    t.frame(kDt);
    EXPECT_EQ(o.localScale, (Vec3{2, 2, 2}));
}

TEST_F(Clips, EventsCallTheirOperationOncePerPassOnTheObjectOrElseTheScene) {
    auto& own = o.addComponent<Notes>();
    // A second receiver of the same operation. It must stay silent as long as the animator's own
    // object carries a Notes, and it is the one called once that no longer applies.
    auto& elsewhere = t.scene().create("service").addComponent<Notes>();
    auto& a = animatorFrom(o, R"({ "flagClips": { "bite": { "length": 0.5, "events": [
        [0.25, "Notes.Note", 3] ] } },
        "triggerClips": { "hit": { "length": 0.25, "events": [[0, "Notes.Note", 7], [0.25, "Notes.Note", 8]] } } })");
    a.SetBool("bite", true);
    t.frames(4, kDt); // 0 to 0.1875 s
    EXPECT_TRUE(own.calls.empty()) << "not before its time";
    t.frame(kDt);
    EXPECT_EQ(own.calls, (std::vector<int>{3})) << "at 0.25 s";
    // These seven frames run from 0.3125 to 0.6875 s, which is 0.1875 s into the second pass. The
    // next frame is at 0.75 s, 0.25 s into that pass, and brings the second call. Eight more
    // frames, one whole loop, bring the third.
    t.frames(7, kDt);
    EXPECT_EQ(own.calls, (std::vector<int>{3})) << "once per loop";
    t.frame(kDt);
    EXPECT_EQ(own.calls, (std::vector<int>{3, 3})) << "and again on the next loop";
    t.frames(8, kDt);
    EXPECT_EQ(own.calls, (std::vector<int>{3, 3, 3}));

    a.SetTrigger("hit");
    t.frame(kDt);
    EXPECT_EQ(own.calls.back(), 7) << "an event at 0 comes as the clip starts";
    // Four frames after the start is 0.25 s, the clip's length. The flag is still true, so its
    // clip resumes from 0 in this frame, and its own event, 0.25 s later, cannot follow the 8 yet.
    t.frames(4, kDt);
    EXPECT_EQ(own.calls.back(), 8) << "one at the clip's end comes as it ends";
    EXPECT_TRUE(elsewhere.calls.empty()) << "the animator's own object comes first";

    // An object without one of its own calls the scene's first active one.
    o.setActive(false);
    // With the crate inactive, its Notes no longer counts as an active one in the scene, which
    // leaves the one on the service object. The new object has no Notes, so the call has to go
    // looking for it.
    auto& plain = animatorFrom(t.scene().create("plain"),
                               R"({ "triggerClips": { "hit": { "events": [[0, "Notes.Note", 5]] } } })");
    plain.SetTrigger("hit");
    t.frame(kDt);
    EXPECT_EQ(elsewhere.calls, (std::vector<int>{5}));
}

// Both starting states are needed: an animator that put back a fixed value, or just left the last
// key in place, would pass with one of them and fail with the other.
TEST_F(Clips, ActiveTrackSwitchesAChildAndPutsItsStateBack) {
    for (bool startsActive : {true, false}) {
        SCOPED_TRACE(startsActive ? "child starts active" : "child starts inactive");
        GameObject& owner = t.scene().create("owner");
        GameObject& glow = t.scene().create("glow", &owner);
        glow.setActive(startsActive);
        auto& a = animatorFrom(owner, R"({ "flagClips": { "blink": { "length": 0.5, "tracks": [
            { "property": "active", "target": "glow", "keys": [[0, false], [0.25, true]] } ] } } })");
        a.SetBool("blink", true);
        t.frame(kDt);
        EXPECT_FALSE(glow.activeSelf());
        // Three more frames reach 0.1875 s, still before the key at 0.25 s, which the fourth then
        // lands on exactly.
        t.frames(3, kDt);
        EXPECT_FALSE(glow.activeSelf()) << "steps, never blends";
        t.frame(kDt);
        EXPECT_TRUE(glow.activeSelf());
        a.SetBool("blink", false);
        t.frame(kDt);
        EXPECT_EQ(glow.activeSelf(), startsActive);
    }
}

// A Sprite keeps its picture in "image" and an Image keeps it in "sprite", so each case brings its
// own way to set and read it, and the test body stays the same for both.
struct PictureCase {
    const char* name;
    std::function<void(GameObject&)> add;
    std::function<std::string(GameObject&)> read;
};

TEST_F(Clips, SpriteTrackSwapsThePictureOfASpriteOrAnImage) {
    const PictureCase cases[] = {
        {"Sprite", [](GameObject& g) { g.addComponent<engine::Sprite>().image = {"a.svg"}; },
         [](GameObject& g) { return g.getComponent<engine::Sprite>()->image.path; }},
        {"Image", [](GameObject& g) { g.addComponent<engine::Image>().sprite = {"a.svg"}; },
         [](GameObject& g) { return g.getComponent<engine::Image>()->sprite.path; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& owner = t.scene().create("owner");
        // The body sits two levels down, so the track's target "rig/body" is followed as a path
        // from the animator's object rather than looked up as the name of a direct child.
        GameObject& body = t.scene().create("body", &t.scene().create("rig", &owner));
        c.add(body);
        auto& a = animatorFrom(owner, R"({ "triggerClips": { "wink": { "length": 0.5, "tracks": [
            { "property": "sprite", "target": "rig/body", "keys": [[0, "b.svg"], [0.25, "c.svg"]] } ] } } })");
        a.SetTrigger("wink");
        // The first frame is at 0 s, four more reach the key at 0.25 s, and another four reach the
        // length of 0.5 s, where the clip ends.
        t.frame(kDt);
        EXPECT_EQ(c.read(body), "b.svg");
        t.frames(4, kDt);
        EXPECT_EQ(c.read(body), "c.svg");
        t.frames(4, kDt);
        EXPECT_EQ(c.read(body), "a.svg") << "the default picture is back after the clip";
    }
}

struct AlphaCase {
    const char* name;
    // The pointer is taken before the Animator is added to the same object, so it relies on
    // components staying at their address when another one joins.
    std::function<float*(GameObject&)> add; // adds the component(s), returns the alpha that fades
};

TEST_F(Clips, AlphaTrackFadesTheGroupElseTheSpriteImageOrText) {
    const AlphaCase cases[] = {
        {"Sprite", [](GameObject& g) { return &g.addComponent<engine::Sprite>().color.a; }},
        {"Image", [](GameObject& g) { return &g.addComponent<engine::Image>().color.a; }},
        {"Text", [](GameObject& g) { return &g.addComponent<engine::Text>().color.a; }},
        {"Group over Image",
         [](GameObject& g) {
             // The Image is there as a decoy: the returned pointer is the Group's alpha, so the
             // case fails if the track fades the picture while a Group is present.
             g.addComponent<engine::Image>();
             return &g.addComponent<engine::Group>().alpha;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& owner = t.scene().create("panel");
        float* alpha = c.add(owner);
        auto& a = animatorFrom(owner, R"({ "flagClips": { "fade": { "length": 1, "tracks": [
            { "property": "alpha", "keys": [[0, 1], [0.5, 0]] } ] } } })");
        a.SetBool("fade", true);
        // The fifth frame is at 0.25 s, halfway between the keys at 0 and 0.5 s, so alpha is
        // halfway from 1 to 0.
        t.frames(5, kDt);
        EXPECT_FLOAT_EQ(*alpha, 0.5f);
        a.SetBool("fade", false);
        t.frame(kDt);
        EXPECT_FLOAT_EQ(*alpha, 1);
    }
}

TEST_F(Clips, StepInterpolationHoldsEachKeyUntilTheNext) {
    auto& a = animatorFrom(o, R"({ "flagClips": { "tick": { "length": 1, "tracks": [
        { "property": "rotation", "interpolation": "step", "keys": [[0, 0], [0.5, 90]] } ] } } })");
    a.SetBool("tick", true);
    // The eighth frame is at 0.4375 s, the last one before the second key. A linear track would
    // already stand at 78.75 degrees there.
    t.frames(8, kDt);
    EXPECT_FLOAT_EQ(o.localRotation, 0);
    t.frame(kDt);
    EXPECT_FLOAT_EQ(o.localRotation, 90);
}

TEST_F(Clips, DeactivatingTheObjectMidClipRestoresDefaultsAndStopsPlayback) {
    o.localScale = {1, 1, 1};
    auto& a = animatorFrom(o, R"({ "triggerClips": { "pop": { "length": 1, "tracks": [
        { "property": "scale", "keys": [[0, 3]] } ] } } })");
    a.SetTrigger("pop");
    t.frame(kDt);
    EXPECT_FLOAT_EQ(o.localScale.x, 3);

    // No frame runs between this call and the checks below, so the defaults have to be put back
    // within the deactivation itself and not at the animator's next update.
    o.setActive(false);
    EXPECT_EQ(o.localScale, (Vec3{1, 1, 1})) << "a pooled object goes back looking like its template";
    EXPECT_EQ(a.playingClip(), "");
    o.setActive(true);
    // Three frames cover far less than the clip's one second, so a clip that had resumed or
    // replayed would still hold the scale at 3 here.
    t.frames(3, kDt);
    EXPECT_EQ(o.localScale, (Vec3{1, 1, 1})) << "a trigger fired before the deactivation does not replay";
}

TEST_F(Clips, ClipsRunOnScaledTimeUnlessMadeRealTime) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        GameObject& owner = t.scene().create("owner");
        auto& a = animatorFrom(owner, R"({ "flagClips": { "spin": { "length": 1, "tracks": [
            { "property": "rotation", "keys": [[0, 0], [1, 160]] } ] } } })");
        a.unscaledTime = unscaled;
        a.SetBool("spin", true);
        // This frame starts the clip at time 0 before scaled time is stopped. The four frames
        // after it last 0.25 s of real time, which is 40 of the 160 degrees for the unscaled
        // animator and none for the scaled one.
        t.frame(kDt);
        t.rt().time().timeScale = 0;
        t.frames(4, kDt);
        EXPECT_FLOAT_EQ(owner.localRotation, unscaled ? 40 : 0);
        // Both passes share the fixture's runtime, so the scale has to be restored or the second
        // pass would begin with time stopped.
        t.rt().time().timeScale = 1;
    }
}

struct BadClip {
    const char* json;
    const char* path;     // where the message points
    const char* expected; // words it must hold
};

TEST(ClipContent, BadClipsFailNamingThePlace) {
    const BadClip cases[] = {
        {R"({"triggerClips": {"a": {"tracks": [{"property": "wobble", "keys": [[0, 1]]}]}}})",
         "/triggerClips/a/tracks/0/property", "expected one of"},
        {R"({"triggerClips": {"a": {"tracks": [{"property": "active", "keys": [[0, true]]}]}}})",
         "/triggerClips/a/tracks/0/target", "child path"},
        {R"({"flagClips": {"a": {"tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}}})",
         "/flagClips/a/tracks/0/keys/1", "time order"},
        {R"({"flagClips": {"a": {"tracks": [{"property": "position", "keys": [[0, [1, 2]], [1, [1, 2, 3]]]}]}}})",
         "/flagClips/a/tracks/0/keys/1/1", "2 numbers"},
        {R"({"flagClips": {"a": {"tracks": [{"property": "sprite", "interpolation": "linear", "keys": [[0, "x.svg"]]}]}}})",
         "/flagClips/a/tracks/0/interpolation", "cannot blend"},
        {R"({"flagClips": {"a": {"lenght": 1}}})", "/flagClips/a/lenght", "length, tracks"},
        {R"({"flagClips": {"a": "animations/a.json"}})", "/flagClips/a", "inline clip"},
        {R"({"flagClips": {"a": {"events": [[0, "Nobody.Nothing", 1]]}}})", "/flagClips/a/events/0",
         "operation that takes a number"},
        {R"({"flagClips": {"a": {"events": [[0, "Notes.Note", 1.5]]}}})", "/flagClips/a/events/0",
         "whole number"},
        {R"({"flagClips": {"a": {"events": [[0.5, "Notes.Note", 1], [0.2, "Notes.Note", 1]]}}})",
         "/flagClips/a/events/1", "time order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // This Animator belongs to no object, so the errors must come from reading the content
        // alone, before any target or component is looked up.
        Animator a;
        engine::LoadContext ctx("crate.json", nullptr);
        engine::Json j = engine::Json::parse(c.json);
        engine::Fields f = engine::Fields::loader(j, ctx);
        try {
            a.fields(f);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run. It does not throw a ContentError, so the handler below does not hide it.
            ADD_FAILURE() << "should not load";
        } catch (const engine::ContentError& e) {
            // The place must match exactly, while the message needs only to contain the expected
            // words and may otherwise be reworded.
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

const std::string kFixture = std::string(TERMFIELD_FIXTURES_DIR) + "/animation";

TEST(ClipContent, AClipFileIsSharedLoadedAndDumpedAsItsPath) {
    testing_support::TestRuntime t(kFixture);
    ASSERT_TRUE(t.rt().loadSceneNow(0));
    GameObject* crate = t.scene().find("crate");
    auto* a = crate->getComponent<Animator>();
    ASSERT_TRUE(a->triggerClips.at("pop"));
    EXPECT_FLOAT_EQ(a->triggerClips.at("pop").length(), 0.5f);

    a->SetTrigger("pop");
    // The fifth frame is at 0.25 s, the middle of the 0.5 s clip. The four after it reach the end,
    // which brings back the scale and the child's picture.
    t.frames(5, kDt);
    EXPECT_FLOAT_EQ(crate->localScale.x, 1.5f);
    EXPECT_EQ(crate->findChild("body")->getComponent<engine::Sprite>()->image.path, "sprites/b.svg");
    t.frames(4, kDt);
    EXPECT_FLOAT_EQ(crate->localScale.x, 2) << "the scene's scale is the default";
    EXPECT_EQ(crate->findChild("body")->getComponent<engine::Sprite>()->image.path, "sprites/a.svg");

    // The same fields() call that loads the Animator writes it out when given a dumper. A clip
    // that came from a file comes out as its path, and the runtime state is written too, here an
    // empty name because nothing plays any more.
    engine::Json out;
    engine::Fields d = engine::Fields::dumper(out);
    a->fields(d);
    EXPECT_EQ(out["triggerClips"]["pop"], "animations/pop.json");
    EXPECT_EQ(out["playingClip"], "");
}

TEST(ClipContent, AnInlineClipDumpsInFullAndReloadsTheSame) {
    testing_support::TestRuntime t;
    GameObject& o = t.scene().create("x");
    const char* clip = R"({"length": 2, "tracks": [
        {"property": "scale", "target": "a/b", "keys": [[0, [1, 2]], [1, [3, 4]]]},
        {"property": "alpha", "interpolation": "step", "keys": [[0, 0.5]]},
        {"property": "active", "target": "c", "keys": [[0, false], [1, true]]}],
        "events": [[0.5, "Notes.Note", 3]]})";
    // The object has no children at "a/b" or "c", yet this loads: fields() reads the tracks
    // without resolving their targets. A missing child is reported when a scene is built, as the
    // missing_child.json case shows.
    auto& a = animatorFrom(o, std::string(R"({"flagClips": {"f": )") + clip + "}}");
    engine::Json out;
    engine::Fields d = engine::Fields::dumper(out);
    a.fields(d);
    // The comparison covers the whole clip, so the dump must also leave out what the source left
    // out, such as the interpolation of the scale and active tracks.
    EXPECT_EQ(out["flagClips"]["f"], engine::Json::parse(clip));
}

struct BrokenScene {
    const char* file;
    const char* expected;
};

TEST(ClipContent, ClipsThatDoNotFitTheirObjectFailTheLoad) {
    const BrokenScene cases[] = {
        {"scenes/missing_child.json", "needs a child at \"lid\""},
        {"scenes/alpha_without_picture.json", "must carry a Group, Sprite, Image or Text"},
        {"scenes/broken_clip_file.json", "expected one of"},
        {"scenes/missing_clip_file.json", "not found"},
        {"scenes/clip_number_overflow.json", "expected valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new runtime for each case keeps whatever a failed build left in the scene away from
        // the next one.
        testing_support::TestRuntime t(kFixture);
        try {
            t.library().buildSceneFile(t.scene(), c.file);
            ADD_FAILURE() << "should not load";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ClipContent, AnErrorInAClipFileNamesThatFile) {
    testing_support::TestRuntime t(kFixture);
    try {
        t.library().buildSceneFile(t.scene(), "scenes/broken_clip_file.json");
        FAIL() << "should not load";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(e.file().find("animations/broken.json"), std::string::npos) << e.what();
        // The path starts at the root of the clip file. It has no "/triggerClips/..." prefix from
        // the scene, unlike the paths reported for inline clips, so file and path together point
        // at one place.
        EXPECT_EQ(e.jsonPath(), "/tracks/0/property");
    }
}

} // namespace

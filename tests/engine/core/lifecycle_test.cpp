// Lifecycle order, removal at the end of the frame, refs and lookups.
#include "support/core_runtime.h"
#include "support/log_capture.h"

#include "engine/core/instance.h"
#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each Probe writes here from inside the engine's callbacks, so entries stand in the order the
// calls were made. Comparing the whole vector checks order, number and absence of calls at once.
// It is a global that outlives any one test, which is why the fixture's SetUp empties it.
std::vector<std::string> journal;

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    // Tests set this after addComponent returns. Awake and OnEnable have already run by then on an
    // active object, so they are logged as "p" and only later calls carry the new label.
    std::string label = "p";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// Inherits Probe's callbacks but has a type name of its own, so an execution order can be set for
// it alone. A lookup for Probe matches it too.
class Early : public Probe {
    ENGINE_COMPONENT(Early)
};

struct Lifecycle : ::testing::Test {
    // gtest builds a new fixture object for each test, so the runtime and its scene are not
    // carried from one test to the next.
    testing_support::CoreRuntime t;
    void SetUp() override { journal.clear(); }
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideTheAddStartBeforeTheFirstUpdate) {
    auto& o = t.scene().create("a");
    o.addComponent<Probe>();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Two frames, yet one Start: it runs once, ahead of the first Update, and the second frame
    // adds only another Update.
    t.frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
}

TEST_F(Lifecycle, ReactivationRunsOnEnableAndInactiveObjectsDoNotUpdate) {
    auto& parent = t.scene().create("parent");
    auto& child = t.scene().create("child", &parent);
    child.addComponent<Probe>();
    t.frame();
    // Drops Awake, OnEnable, Start and the first Update, so that the list below holds only what
    // the parent's switching causes.
    journal.clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // A whole frame with the parent off must add nothing. The expected list therefore has no
    // Update between OnDisable and OnEnable, and no second Start after it.
    t.frame();
    parent.setActive(true);
    t.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update"}));
}

TEST_F(Lifecycle, StartWaitsWhileTheObjectIsInactive) {
    auto& o = t.scene().create("a");
    o.setActive(false);
    // Added to an object that is already inactive: Awake still runs inside the call, while
    // OnEnable waits for the activation and Start for the first frame after it.
    o.addComponent<Probe>();
    t.frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake"}));
    o.setActive(true);
    t.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, UpdatesFollowExecutionOrderThenCreationOrder) {
    // -10 puts Early ahead of the Probes, whose order is left alone. Early is created between the
    // two Probes here, so creation order alone would give late1, early, late2.
    engine::setExecutionOrder(Early::kTypeName, -10);
    auto& a = t.scene().create("a");
    a.addComponent<Probe>().label = "late1";
    auto& b = t.scene().create("b");
    b.addComponent<Early>().label = "early";
    auto& c = t.scene().create("c");
    c.addComponent<Probe>().label = "late2";
    t.frame();
    // The first frame also logs the Starts; the second one gives Updates and nothing else to
    // compare.
    journal.clear();
    t.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Update", "late1.Update", "late2.Update"}));
}

TEST_F(Lifecycle, ComponentsStartedInLaterFramesJoinTheUpdatesInOrderAndRemovedOnesLeave) {
    // Set again so that this test does not lean on another one having run first.
    engine::setExecutionOrder(Early::kTypeName, -10);
    auto& a = t.scene().create("a");
    a.addComponent<Probe>().label = "late1";
    t.frame();
    auto& b = t.scene().create("b");
    b.addComponent<Early>().label = "early1";
    auto& c = t.scene().create("c");
    c.addComponent<Probe>().label = "late2";
    t.frame();
    // Created last of all, yet expected second: execution order puts it before late1, and creation
    // order among the Early components puts it after early1. It has to be inserted into the middle
    // of a list that is already running.
    auto& d = t.scene().create("d");
    d.addComponent<Early>().label = "early2";
    t.scene().remove(&c);
    t.frame();
    // late2 leaves at the end of the frame just run, so whatever it logged during that frame is
    // thrown away and only the next frame is compared.
    journal.clear();
    t.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"early1.Update", "early2.Update", "late1.Update"}));
}

TEST_F(Lifecycle, RemovalTakesEffectAtTheEndOfTheFrameAndRefsReadNone) {
    auto& parent = t.scene().create("parent");
    auto& child = t.scene().create("child", &parent);
    child.addComponent<Probe>();
    engine::Ref<> parentRef(&parent), childRef(&child);
    // Made from the object, not from the component, and typed to the Probe on it. It has to read
    // null as well once the object is gone.
    engine::Ref<Probe> probeRef(&child);
    t.frame();
    journal.clear();

    t.scene().remove(&parent);
    EXPECT_EQ(t.scene().find("parent/child"), &child) << "still there for every reader until the frame ends";
    EXPECT_TRUE(childRef);
    // Calls the end of the frame directly instead of running a whole frame, so no Update gets in
    // between and the journal shows just the removal: OnDisable, then OnDestroy. Only the parent
    // was passed to remove, but the child goes with it and the scene ends up with no objects.
    t.scene().endFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(t.scene().find("parent"), nullptr);
    EXPECT_EQ(t.scene().objectCount(), 0u);
}

TEST_F(Lifecycle, ARemovedObjectsSlotReusedByANewObjectDoesNotReviveOldRefs) {
    auto* a = &t.scene().create("a");
    engine::Ref<> old(a);
    t.scene().remove(a);
    t.frame();
    // The new object may take the place in memory the removed one had. The old ref must still read
    // null, so comparing addresses would not be enough for it, while a ref made now reads the new
    // object.
    auto& b = t.scene().create("b");
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(engine::Ref<>(&b).get(), &b);
}

TEST_F(Lifecycle, LookupsByNamePathTagTypeAndSiblingOrder) {
    auto& canvas = t.scene().create("Canvas");
    auto& pool = t.scene().create("seedPool", &canvas);
    auto& a = t.scene().create("a", &canvas);
    pool.tag = "ground";
    pool.addComponent<Probe>();
    EXPECT_EQ(t.scene().find("Canvas/seedPool"), &pool);
    // A bare name finds an object below the root too; with slashes, each part has to match, so
    // "Canvas/missing" gives null and not the Canvas.
    EXPECT_EQ(t.scene().find("seedPool"), &pool);
    EXPECT_EQ(t.scene().find("Canvas/missing"), nullptr);
    EXPECT_EQ(t.scene().findWithTag("ground"), &pool);
    EXPECT_EQ(t.scene().findObjectOfType<Probe>(), pool.getComponent<Probe>());
    EXPECT_EQ(canvas.child(0), &pool);
    // An index past the end gives null: the canvas has two children, so 1 is the last valid index.
    EXPECT_EQ(canvas.child(7), nullptr);
    // Moving a to the front shifts the pool from 0 to 1.
    a.setSiblingIndex(0);
    EXPECT_EQ(canvas.child(0), &a);
    EXPECT_EQ(pool.siblingIndex(), 1);
    pool.setActive(false);
    EXPECT_EQ(t.scene().findWithTag("ground"), nullptr) << "lookups see active objects only";
}

TEST_F(Lifecycle, LookupsByNameAndTagFollowRenamesInCreationOrder) {
    auto& scene = t.scene();
    auto& first = scene.create("first");
    auto& second = scene.create("second");
    auto& third = scene.create("third");
    EXPECT_EQ(scene.find("first"), &first);
    // Asked before anyone has the tag, on purpose: the miss must not be remembered once the tag is
    // written below. Name and tag are plain fields, so a lookup has to notice direct writes to
    // them.
    EXPECT_EQ(scene.findWithTag("enemy"), nullptr);
    third.tag = "enemy";
    EXPECT_EQ(scene.findWithTag("enemy"), &third) << "a tag written after creation";
    // Tagged later than third but created earlier, so it wins: the order is that of creation, not
    // of tagging.
    first.tag = "enemy";
    EXPECT_EQ(scene.findWithTag("enemy"), &first) << "the earliest created comes first";
    EXPECT_EQ(scene.findAllWithTag("enemy"), (std::vector<engine::GameObject*>{&first, &third}));
    first.name = "renamed";
    EXPECT_EQ(scene.find("first"), nullptr);
    EXPECT_EQ(scene.find("renamed"), &first);
    // Two objects now share the name "second". The one created earlier is found until it is
    // deactivated, and then the lookup moves on to third.
    third.name = "second";
    EXPECT_EQ(scene.find("second"), &second);
    second.setActive(false);
    EXPECT_EQ(scene.find("second"), &third) << "active objects only";
    scene.remove(&third);
    EXPECT_EQ(scene.findWithTag("enemy"), &first);
    EXPECT_EQ(scene.find("second"), &third) << "until the frame ends";
    t.frame();
    // Null for two reasons at once: third has been removed, and second still has the name but is
    // inactive.
    EXPECT_EQ(scene.find("second"), nullptr);
    EXPECT_EQ(scene.findAllWithTag("enemy"), (std::vector<engine::GameObject*>{&first}));
    first.tag = "";
    EXPECT_EQ(scene.findWithTag("enemy"), nullptr);
    // second is untagged as well but inactive, which leaves first as the match.
    EXPECT_EQ(scene.findWithTag(""), &first) << "untagged objects are found by the empty tag";
}

TEST_F(Lifecycle, AComponentAttachedAfterALookupFoundNoneIsFound) {
    auto& o = t.scene().create("o");
    // This miss comes first on purpose: a remembered "none" for Probe must be dropped when a
    // component is added, even one of a derived type.
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    auto& early = o.addComponent<Early>();
    EXPECT_EQ(o.getComponent<Probe>(), &early) << "an Early is a Probe";
    EXPECT_EQ(o.getComponent<Early>(), &early);
    auto& later = o.addComponent<Probe>();
    EXPECT_EQ(o.getComponent<Probe>(), &early) << "still the first one";
    // A typed ref resolves to the first match on the object, not to the very component it was made
    // from: made from later, it reads early.
    EXPECT_EQ(engine::Ref<Probe>(&later).get(), &early);
}

// A singleton of the kind game controllers have.
class Keeper : public engine::Component {
    ENGINE_COMPONENT(Keeper)
public:
    static Keeper* Instance() { return engine::sceneInstance<Keeper>(instance); }
    // One ref for the whole class. It outlives scenes and tests, so what it holds can belong to a
    // scene that is no longer current.
    static inline engine::Ref<Keeper> instance;
};

TEST_F(Lifecycle, SingletonsAreFoundOnceTheyExistInTheCurrentScene) {
    // Clears what an earlier run in the same process may have left in the static ref.
    Keeper::instance.reset();
    EXPECT_EQ(Keeper::Instance(), nullptr) << "none in the scene";
    // Asked twice so that a miss is shown to be repeatable; the checks after it show that a miss
    // does not stick either.
    EXPECT_EQ(Keeper::Instance(), nullptr);
    auto& holder = t.scene().create("holder");
    holder.setActive(false);
    auto& k = holder.addComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), nullptr) << "an inactive one is not found";
    holder.setActive(true);
    EXPECT_EQ(Keeper::Instance(), &k) << "found once activated";
    t.scene().remove(&holder);
    t.frame();
    EXPECT_EQ(Keeper::Instance(), nullptr) << "a removed one reads none";
    // Nothing asks for this Keeper while its scene is current. The first call comes after the
    // change of scene and must not find it there.
    t.scene().create("other").addComponent<Keeper>();
    auto& fresh = t.newScene("next");
    EXPECT_EQ(Keeper::Instance(), nullptr) << "the old scene's one is gone with it";
    auto& again = fresh.create("holder").addComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &again);
}

TEST_F(Lifecycle, WorldPositionFollowsTheParentChain) {
    auto& parent = t.scene().create("parent");
    parent.localPosition = {1, 2, 0};
    parent.localScale = {2, 2, 1};
    auto& child = t.scene().create("child", &parent);
    child.localPosition = {1, 0, 0};
    // The parent's scale applies before its position: x = 1 + 1 * 2 = 3, y = 2 + 0 * 2 = 2.
    EXPECT_EQ(child.position(), (engine::Vec3{3, 2, 0}));
    child.setPosition({0, 0, 0});
    // setPosition runs the same sum backwards and stores a local value: x = (0 - 1) / 2 = -0.5, y
    // = (0 - 2) / 2 = -1.
    EXPECT_EQ(child.localPosition, (engine::Vec3{-0.5f, -1, 0}));
}

// Removes a remembered object from its OnDestroy.
class RemovesOnDestroy : public engine::Component {
    ENGINE_COMPONENT(RemovesOnDestroy)
public:
    engine::GameObject* target = nullptr;
    // Runs while the scene is taking out its removed objects, so this request arrives in the
    // middle of that pass.
    void OnDestroy() override { scene().remove(target); }
};

TEST(Misuse, IsReportedAndChangesNothing) {
    struct Case {
        const char* name;
        // Each case does its misuse in a runtime of its own and checks there that nothing changed;
        // the loop below checks only the logged message.
        std::function<void(testing_support::CoreRuntime&)> misuse;
        std::string message;
    };
    std::vector<Case> cases = {
        {"parenting under its own child",
         [](testing_support::CoreRuntime& t) {
             auto& a = t.scene().create("a");
             auto& b = t.scene().create("b", &a);
             auto& c = t.scene().create("c", &b);
             // a is the top of the chain a/b/c, so putting it under c would close the hierarchy
             // into a loop with no root.
             a.setParent(&c);
             EXPECT_EQ(a.parent(), nullptr);
             EXPECT_EQ(c.path(), "a/b/c");
         },
         "setParent: cannot put \"a\" under \"a/b/c\", which is one of its own children; the hierarchy "
         "is unchanged"},
        {"parenting under itself",
         [](testing_support::CoreRuntime& t) {
             auto& a = t.scene().create("a");
             a.setParent(&a);
             EXPECT_EQ(a.parent(), nullptr);
         },
         "setParent: cannot put \"a\" under \"a\", which is itself; the hierarchy is unchanged"},
        {"removing an object of another scene",
         [](testing_support::CoreRuntime& t) {
             engine::Scene other(t.rt(), "other");
             auto& x = other.create("x");
             t.scene().remove(&x);
             // Both forms, at once and with a delay, must leave x unmarked for removal.
             t.scene().remove(&x, 1.0f);
             EXPECT_FALSE(x.removing());
         },
         "scene \"test\": cannot remove \"x\": it belongs to scene \"other\"; nothing was removed"},
        {"removing an object of no scene",
         [](testing_support::CoreRuntime& t) {
             engine::GameObject loose("prototype");
             t.scene().remove(&loose);
             EXPECT_FALSE(loose.removing());
         },
         "scene \"test\": cannot remove \"prototype\": it belongs to no scene (a template's prototype?); "
         "nothing was removed"},
        {"removing an object already gone",
         [](testing_support::CoreRuntime& t) {
             auto& gone = t.scene().create("gone");
             auto& remover = t.scene().create("remover");
             remover.addComponent<RemovesOnDestroy>().target = &gone;
             // The order matters: gone is asked for first, so it has already been taken out when
             // the remover's OnDestroy asks for it again. Asking twice before the frame ends is a
             // different case and logs nothing.
             t.scene().remove(&gone);
             t.scene().remove(&remover);
             t.frame();
             EXPECT_EQ(t.scene().objectCount(), 0u);
         },
         "scene \"test\": cannot remove \"gone\": it is already gone (removed at the end of this frame); "
         "nothing was removed"},
        {"loading a scene that does not exist",
         [](testing_support::CoreRuntime& t) {
             engine::Scene* before = &t.scene();
             t.rt().setSceneFactory([](engine::Scene&, int) {}, {"menu", "game"});
             // Two scenes are listed, so 0 and 1 are valid and 2 is the first index past the end.
             EXPECT_FALSE(t.rt().loadSceneNow(2));
             EXPECT_EQ(&t.scene(), before);
         },
         "scene load: no scene with build index 2 (the build lists 2 scenes: 0=menu 1=game); the current "
         "scene stays"},
        {"asking for a scene load at the frame's end that cannot happen",
         [](testing_support::CoreRuntime& t) {
             engine::Scene* before = &t.scene();
             t.rt().loadScene(-1);
             // loadScene only records the request; the refusal is logged when the frame ends, so
             // without this frame there would be no message.
             t.frame();
             EXPECT_EQ(&t.scene(), before);
         },
         "scene load: no scene with build index -1 (no scene list is set up); the current scene stays"},
    };
    for (auto& c : cases) {
        testing_support::CoreRuntime fresh;
        // Declared after the runtime, so it is destroyed first and the capture is over before the
        // runtime is torn down.
        testing_support::LogCapture log;
        c.misuse(fresh);
        EXPECT_TRUE(log.has(c.message)) << c.name << "\n  got: " << ::testing::PrintToString(log.lines);
    }
}

TEST_F(Lifecycle, RemovingNoneOrRemovingTwiceIsQuiet) {
    testing_support::LogCapture log;
    auto& a = t.scene().create("a");
    // Neither null nor a repeat within the same frame counts as misuse, so the log has to stay
    // empty.
    t.scene().remove(nullptr);
    t.scene().remove(&a);
    t.scene().remove(&a);
    t.frame();
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
}

} // namespace

namespace {

TEST(Transform, AChildOfAMirroredParentTurnsTheOtherWay) {
    testing_support::CoreRuntime t;
    auto& parent = t.scene().create("parent");
    auto& child = t.scene().create("child", &parent);
    child.localRotation = 30;
    EXPECT_FLOAT_EQ(child.rotation(), 30);
    parent.localScale = {-1, 1, 1};
    // A scale of -1 on x reverses the sense of turning: the child's own 30 degrees appear as -30
    // in the world, though localRotation is unchanged.
    EXPECT_FLOAT_EQ(child.rotation(), -30);
    // Drawing mirrors first, then turns by rotation(): that lands where the transform puts it.
    engine::Vec3 tip = child.toWorld({1, 0, 0}) - child.position();
    // Taking away the position above leaves only a direction. Through the transform, (1, 0) turned
    // by 30 is (0.866, 0.5), and mirrored it is (-0.866, 0.5). Drawn, (-1, 0) turned by -30 gives
    // the same point.
    engine::Vec3 drawn = engine::rotateZ({-1, 0, 0}, child.rotation());
    EXPECT_NEAR(tip.x, drawn.x, 1e-5);
    EXPECT_NEAR(tip.y, drawn.y, 1e-5);
}

// Caches of "which objects carry a component of this type" stand on populationVersion, and
// caches of a tree's shape on structureVersion: each must move on every change it covers and
// stand still on the frequent ones it does not (activity, transforms).
TEST_F(Lifecycle, PopulationAndStructureVersionsCountWhatTheyPromise) {
    engine::Scene& s = t.scene();
    engine::GameObject& root = s.create("root");
    engine::GameObject& child = s.create("child", &root);
    engine::GameObject& other = s.create("other");
    struct Case {
        const char* what;
        std::function<void()> apply;
        // Whether each version is expected to move. The tree version covers more than the
        // structure version: it also moves when an object is switched on or off, but not when one
        // is moved.
        bool population, structure, tree;
    } cases[] = {
        {"an object made under the root", [&] { s.create("more", &root); }, true, true, true},
        {"a component attached", [&] { child.addComponent<Probe>(); }, true, true, true},
        {"deactivated", [&] { child.setActive(false); }, false, false, true},
        {"activated", [&] { child.setActive(true); }, false, false, true},
        {"moved",
         [&] {
             child.localPosition = {1, 2, 0};
         },
         false, false, false},
        {"sibling order", [&] { child.setAsLastSibling(); }, false, true, true},
        {"a new parent", [&] { other.setParent(&child); }, false, true, true},
        {"removed at the frame's end",
         [&] {
             // By now other sits under child, from the case before, so removing it changes root's
             // tree too. The frame is needed because the removal happens at its end.
             s.remove(&other);
             t.frame();
         },
         true, true, true},
    };
    // The cases share one scene and build on each other, so their order matters: child can move to
    // last place only because "more" was created after it.
    for (const Case& c : cases) {
        // Read again before each case and compared only for being different, so a change may raise
        // a version by more than one.
        std::uint64_t population = engine::populationVersion();
        std::uint64_t structure = root.structureVersion(), tree = root.treeVersion();
        c.apply();
        EXPECT_EQ(engine::populationVersion() != population, c.population) << c.what;
        EXPECT_EQ(root.structureVersion() != structure, c.structure) << c.what;
        EXPECT_EQ(root.treeVersion() != tree, c.tree) << c.what;
    }
}

} // namespace

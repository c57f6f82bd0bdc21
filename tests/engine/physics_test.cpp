// Colliders, rigid bodies and the contact events the game's rules stand on: when a contact
// exists, the enter / stay / exit sequence, contacts ending at once, handlers that end
// contacts while events go out, and bodies moving under gravity and velocity.
#include "support/test_runtime.h"

#include "engine/content/fields.h"
#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Log = std::vector<std::string>;

// Writes down every contact moment as "TriggerEnter other" into a log the test keeps, so
// what an object heard can be read after it is gone. May react to its first enter.
class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)
public:
    // Not owned, and used without a check, so it must be set before the component can hear its
    // first event. newLog does this before the component is attached.
    Log* out = nullptr;
    // Runs at most once and may be left empty. It gets the object the component sits on, so a
    // reaction can switch off or remove its own object in the middle of an event.
    std::function<void(GameObject& self)> onFirstEnter;

    void OnTriggerEnter(GameObject& o) override { enter("TriggerEnter", o); }
    void OnTriggerStay(GameObject& o) override { note("TriggerStay", o); }
    void OnTriggerExit(GameObject& o) override { note("TriggerExit", o); }
    void OnCollisionEnter(GameObject& o) override { enter("CollisionEnter", o); }
    void OnCollisionStay(GameObject& o) override { note("CollisionStay", o); }
    void OnCollisionExit(GameObject& o) override { note("CollisionExit", o); }

private:
    // The other object's name is copied into the text at the moment of the event, so an entry
    // stays readable after that object has gone.
    void note(const char* what, GameObject& other) { out->push_back(std::string(what) + " " + other.name); }
    void enter(const char* what, GameObject& other) {
        note(what, other);
        // The enter is noted first, so the log shows it ahead of anything the reaction causes. The
        // exchange empties the member before the call: another enter arriving while the reaction
        // runs finds nothing to call, and the function itself lives on in a local while it may be
        // ending its own component.
        if (auto react = std::exchange(onFirstEnter, nullptr)) react(gameObject());
    }
};

enum class Shape { Box, Circle };

// An aggregate filled by position in the case tables: name, place, trigger, rigid, shape. {"b",
// {5, 0, 0}, false, true} is thus a solid unit box with a RigidBody at x = 5, and a name alone
// gives a solid static box at the origin. Reordering the members would silently change the meaning
// of the tables, since trigger and rigid are both bools.
struct Body {
    const char* name;
    Vec3 at{};
    bool trigger = false;
    bool rigid = false;
    Shape shape = Shape::Box;
};

// Shared by most tests here: make builds an object, a frame runs, take reads what was heard. The
// members are initialised in the order they are declared, so the runtime must stay ahead of the
// two references taken from it.
struct Physics : ::testing::Test {
    testing_support::TestRuntime t;
    engine::Scene& scene = t.scene();
    engine::PhysicsWorld& world = *scene.system<engine::PhysicsWorld>();
    // A deque because adding at its end leaves the existing elements where they are. Every
    // ContactLog keeps a raw pointer to its element, which a growing vector would leave dangling.
    std::deque<Log> logs;
    // Keyed by name and not by object, so a test can still ask for the events of an object that
    // has been destroyed. Objects that share a name share one entry, and take would then expect
    // them all to have heard the same.
    std::map<std::string, std::vector<Log*>> logsOf;

    std::unique_ptr<ContactLog> newLog(const std::string& objectName) {
        auto log = std::make_unique<ContactLog>();
        log->out = &logs.emplace_back();
        logsOf[objectName].push_back(log->out);
        return log;
    }

    // An object with a unit box (or a circle of radius 0.5) and two logs, so every test also
    // checks that each component of an object hears the same events. Rigid bodies are held
    // in place unless a test frees them, so solid contacts do not push them apart.
    GameObject& make(const Body& spec, GameObject* parent = nullptr) {
        GameObject& o = scene.create(spec.name, parent);
        o.setPosition(spec.at);
        engine::Collider* c = nullptr;
        if (spec.shape == Shape::Box) {
            c = &o.addComponent<engine::BoxCollider>();
        } else {
            c = &o.addComponent<engine::CircleCollider>();
        }
        c->isTrigger = spec.trigger;
        // Both logs go on before the RigidBody, and no frame runs in between, so they are in place
        // before the first step can report a contact.
        o.attach(newLog(spec.name));
        o.attach(newLog(spec.name));
        if (spec.rigid) {
            auto& rb = o.addComponent<engine::RigidBody>();
            rb.gravityScale = 0;
            rb.constraints = engine::RigidBodyConstraints::FreezePosition;
        }
        return o;
    }

    // Asks for the base class, so it finds a box or a circle alike. The result is dereferenced at
    // once: the object must have a collider.
    static engine::Collider& collider(GameObject& o) { return *o.getComponent<engine::Collider>(); }

    // What an object heard since the last take; every log on it must have heard the same.
    Log take(const std::string& objectName) {
        // Looking up a name without logs adds an empty entry and yields an empty result, so a
        // misspelt name reads as "heard nothing" and not as an error.
        const auto& mine = logsOf[objectName];
        // A copy, not a reference, because the loop clears this very log along with the others.
        // Clearing is what makes each take start from the previous one.
        Log first = mine.empty() ? Log{} : *mine.front();
        for (Log* log : mine) {
            EXPECT_EQ(*log, first) << "components of " << objectName << " heard different events";
            log->clear();
        }
        return first;
    }
    Log take(const GameObject& o) { return take(o.name); }

    // Runs frames and drops the repeats: {"TriggerEnter a", "TriggerStay a", "TriggerExit a"}.
    Log runCollapsed(GameObject& o, int frames) {
        // Kept across frames, so an event is dropped when it equals the last one kept, even from
        // an earlier frame. Enter, Stay, Stay, Stay becomes Enter, Stay. Only neighbours are
        // compared: stays from two objects that alternate would all remain.
        Log out;
        for (int i = 0; i < frames; ++i) {
            t.frame();
            for (auto& e : take(o))
                if (out.empty() || out.back() != e) out.push_back(e);
        }
        return out;
    }
};

// --- when a contact exists, and its enter / stay / exit sequence -----------------------------

struct PairCase {
    const char* label;
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Failures then
    // show the label and not the raw bytes of the struct.
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }
    Body a, b;
    bool moveA;       // which one game code moves by setting its position
    // Used as the front of the expected event names: "Trigger" plus "Enter" plus " b" is what a
    // must hear. An empty kind makes the test expect silence in every phase.
    const char* kind; // "Trigger", "Collision", or "" for no contact at all
};

class ContactSequence : public Physics, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactSequence, EntersStaysAndExitsAsTheObjectIsMovedInAndOut) {
    const PairCase& p = GetParam();
    GameObject& a = make(p.a);
    GameObject& b = make(p.b);
    GameObject& mover = p.moveA ? a : b;
    // Read before any move, so that the mover can be put back exactly where it was known to touch
    // nothing.
    Vec3 away = mover.position();
    std::string k = p.kind;
    auto expect = [&](const std::string& phase) {
        if (k.empty()) return std::pair{Log{}, Log{}};
        return std::pair{Log{k + phase + " b"}, Log{k + phase + " a"}};
    };
    auto frame = [&] {
        t.frame();
        return std::pair{take(a), take(b)};
    };

    // The outer parentheses are needed because the preprocessor does not treat braces as grouping:
    // the comma between the two logs would otherwise split the macro's arguments.
    EXPECT_EQ(frame(), (std::pair{Log{}, Log{}})) << "apart";
    // Puts the centres half a unit apart, well inside the reach of two unit shapes. With b at 5, a
    // goes to 4.5; with a at 0, b goes to 0.5.
    mover.setPosition(p.moveA ? Vec3{b.position().x - 0.5f, 0, 0} : Vec3{a.position().x + 0.5f, 0, 0});
    EXPECT_EQ(frame(), expect("Enter")) << "first frame of overlap";
    EXPECT_EQ(frame(), expect("Stay"));
    EXPECT_EQ(frame(), expect("Stay"));
    mover.setPosition(away);
    EXPECT_EQ(frame(), expect("Exit")) << "first frame apart";
    EXPECT_EQ(frame(), (std::pair{Log{}, Log{}}));
    EXPECT_EQ(world.contactCount(), 0u);
}

// Together the rows state the rule for contacts: at least one side needs a RigidBody, and one
// trigger among the two is enough to make it a trigger contact. The two static pairs overlap just
// as far as the others and still hear nothing. Rows differ in which side moves, so that a static
// collider set down on a body is covered as well as a body set down on a static one.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactSequence,
    ::testing::Values(
        PairCase{"StaticTriggerAndMovedBody",
                 {"a", {}, true, false},
                 {"b", {5, 0, 0}, false, true},
                 false,
                 "Trigger"},
        PairCase{"StaticTriggerMovedOntoABody",
                 {"a", {}, true, false},
                 {"b", {5, 0, 0}, false, true},
                 true,
                 "Trigger"},
        PairCase{"SolidStaticAndTriggerBody",
                 {"a", {}, false, false},
                 {"b", {5, 0, 0}, true, true},
                 true,
                 "Trigger"},
        PairCase{"TwoTriggerBodies",
                 {"a", {}, true, true},
                 {"b", {5, 0, 0}, true, true, Shape::Circle},
                 false,
                 "Trigger"},
        PairCase{"SolidStaticAndSolidBody",
                 {"a", {}, false, false},
                 {"b", {5, 0, 0}, false, true},
                 true,
                 "Collision"},
        PairCase{"TwoSolidBodies",
                 {"a", {}, false, true, Shape::Circle},
                 {"b", {5, 0, 0}, false, true},
                 false,
                 "Collision"},
        PairCase{"TwoStaticTriggers", {"a", {}, true, false}, {"b", {5, 0, 0}, true, false}, false, ""},
        PairCase{"TwoStaticSolids", {"a", {}, false, false}, {"b", {5, 0, 0}, false, false}, true, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Box2D resolves solid contacts; triggers pass through -----------------------------------

struct FallCase {
    const char* label;
    friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.label; }
    bool trigger;
    Log heard;    // collapsed
    bool resting; // on the ground at the end, or fallen through it
};

class Falling : public Physics, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, ABoxDroppedOnTheGroundRestsOnItOrFallsThroughAsATrigger) {
    const FallCase& p = GetParam();
    GameObject& ground = make({"ground", {0, 0, 0}});
    // Written after make but before the first frame. Ten units wide and one high, its top lies at
    // y = 0.5.
    ground.getComponent<engine::BoxCollider>()->size = {10, 1};
    GameObject& box = make({"box", {0, 2, 0}, p.trigger, true});
    auto& rb = *box.getComponent<engine::RigidBody>();
    // Undoes the hold that make puts on rigid bodies. Gravity alone would not be enough, because
    // the frozen position would still keep the box in the air.
    rb.gravityScale = 1;
    rb.constraints = engine::RigidBodyConstraints::None;
    rb.freezeRotation = true;

    // 150 frames are 2.5 seconds. The solid box has one unit to fall, from a centre at 2 to one at
    // 1, which takes about half a second, so there is ample time to settle. As a trigger it keeps
    // falling, to roughly y = -29 at about 24.5 units per second, far beyond the limits checked
    // below.
    EXPECT_EQ(runCollapsed(box, 150), p.heard);
    if (p.resting) {
        EXPECT_NEAR(box.position().y, 1.0f, 0.03f) << "ground top 0.5 plus half the box";
        EXPECT_NEAR(rb.velocity.y, 0, 0.05f);
    } else {
        EXPECT_LT(box.position().y, -5);
        EXPECT_LT(rb.velocity.y, -10);
    }
    EXPECT_FLOAT_EQ(box.rotation(), 0);
}

// The solid box must not report an exit: a bounce that broke the contact would add CollisionExit
// and a second enter to the collapsed log and fail the case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Falling,
    ::testing::Values(FallCase{"Solid", false, {"CollisionEnter ground", "CollisionStay ground"}, true},
                      FallCase{"Trigger",
                               true,
                               {"TriggerEnter ground", "TriggerStay ground", "TriggerExit ground"},
                               false}),
    [](const auto& info) { return std::string(info.param.label); });

// --- contacts end at once --------------------------------------------------------------------

struct EndCase {
    const char* label;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }
    // Gets the fixture as an argument, since the table is built outside any test and its lambdas
    // have no fixture to capture.
    std::function<void(Physics&, GameObject& a, GameObject& b)> end;
    std::function<void(Physics&, GameObject& a, GameObject& b)> restore; // null: b is gone
};

class EndingContacts : public Physics, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingContacts, ExitIsHeardByBothSidesBeforeTheCallReturns) {
    const EndCase& p = GetParam();
    GameObject& a = make({"a", {}, true});
    GameObject& holder = scene.create("holder");
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true}, &holder);
    // Becomes false once b has been destroyed, which is how the test tells a removal from a mere
    // switching off. The plain reference b may not be used after that.
    engine::Ref<> bRef(&b);
    t.frame();
    ASSERT_EQ(take(a), Log{"TriggerEnter b"});
    ASSERT_EQ(take(b), Log{"TriggerEnter a"});

    p.end(*this, a, b);
    // Taken by name from here on: in the removal case b no longer exists, and take(b) would read
    // its name from a destroyed object. No frame runs between the call to end and these checks, so
    // the exits must have been sent within that call.
    EXPECT_EQ(take("a"), Log{"TriggerExit b"});
    EXPECT_EQ(take("b"), Log{"TriggerExit a"});
    EXPECT_EQ(world.contactCount(), 0u);

    t.frames(2);
    EXPECT_EQ(take("a"), Log{}) << "no stay after the end";
    EXPECT_EQ(take("b"), Log{});
    // Without a restore step b is gone, so the test has to leave before the lines that use it
    // again.
    if (!p.restore) {
        EXPECT_FALSE(bRef);
        return;
    }
    p.restore(*this, a, b);
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerEnter b"}) << "contacts start again";
    EXPECT_EQ(take(b), Log{"TriggerEnter a"});
}

// Three of the ways act through a setter and can be undone. The parent cases show that b's contact
// ends although nothing is called on b itself.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndingContacts,
    ::testing::Values(
        EndCase{"DisablingTheCollider",
                [](Physics&, GameObject& a, GameObject&) { Physics::collider(a).setEnabled(false); },
                [](Physics&, GameObject& a, GameObject&) { Physics::collider(a).setEnabled(true); }},
        EndCase{"DeactivatingTheObject", [](Physics&, GameObject&, GameObject& b) { b.setActive(false); },
                [](Physics&, GameObject&, GameObject& b) { b.setActive(true); }},
        EndCase{"DeactivatingItsParent",
                [](Physics&, GameObject&, GameObject& b) { b.parent()->setActive(false); },
                [](Physics&, GameObject&, GameObject& b) { b.parent()->setActive(true); }},
        EndCase{"RemovingItsParentAtTheEndOfTheFrame",
                [](Physics& f, GameObject& a, GameObject& b) {
                    // Removal is deferred: the holder and its child b live on until endFrame.
                    // Calling endFrame directly, without a whole frame, shows that the exits come
                    // from the removal and not from a physics step. The take in between also
                    // proves that remove itself sends nothing.
                    f.scene.remove(b.parent());
                    EXPECT_EQ(f.take(a), Log{}) << "still there until the frame ends";
                    f.scene.endFrame();
                },
                nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Physics, WritingEnabledDirectlyEndsTheContactAtTheNextStep) {
    GameObject& a = make({"a", {}, true});
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true});
    t.frame();
    take(a);
    take(b);
    // A plain write to the field, unlike the setEnabled call used in EndingContacts, so the exits
    // are looked for only after another frame has run.
    collider(a).enabled = false;
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerExit b"});
    EXPECT_EQ(take(b), Log{"TriggerExit a"});
}

TEST_F(Physics, TurningATriggerWhileTouchingSwitchesTheKindOfContact) {
    GameObject& a = make({"a"});
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true});
    // Two frames bring the contact past its enter, and the takes below throw away that enter and
    // the first stay. What follows is then due to the change of kind alone.
    t.frames(2);
    take(a);
    take(b);
    collider(a).isTrigger = true;
    t.frame();
    // Both events fall in one frame and in this order: the old kind of contact is closed before
    // the new one opens, so a listener never has both open for the same pair.
    EXPECT_EQ(take(a), (Log{"CollisionExit b", "TriggerEnter b"}));
    EXPECT_EQ(take(b), (Log{"CollisionExit a", "TriggerEnter a"}));
    t.frame();
    EXPECT_EQ(take(b), Log{"TriggerStay a"});
}

// --- handlers that end contacts while events go out -----------------------------------------

struct ReactCase {
    const char* label;
    friend void PrintTo(const ReactCase& c, std::ostream* os) { *os << c.label; }
    std::function<void(GameObject& self)> react;
    Log a, b, c; // heard in the frame of the enters
};

class ReactingHandlers : public Physics, public ::testing::WithParamInterface<ReactCase> {};

// a sits between b at 0.6 and c at -0.6 and overlaps each by 0.4, while b and c are 1.2 apart and
// do not touch. Two enters are therefore due in one frame, and a's reaction to the first comes
// while the second is still waiting. The expected logs count on b's contact being reported before
// c's.
TEST_P(ReactingHandlers, NobodyHearsAnExitBeforeItsEnterOrAnEventAfterItsExit) {
    const ReactCase& p = GetParam();
    GameObject& a = make({"a", {}, true, true});
    make({"b", {0.6f, 0, 0}});
    make({"c", {-0.6f, 0, 0}});
    // Only one of a's two logs gets the reaction. The other must still hear the same events, which
    // take checks, so a handler that ends a contact cannot cut its sibling components off from the
    // enter or the exit.
    a.getComponent<ContactLog>()->onFirstEnter = p.react;
    t.frame();
    EXPECT_EQ(take("a"), p.a);
    EXPECT_EQ(take("b"), p.b);
    EXPECT_EQ(take("c"), p.c);
    t.frame();
    EXPECT_EQ(take("b"), Log{}) << "nothing after the exit";
}

// Deactivating and disabling take effect at once: b's contact is closed and c, whose enter had not
// gone out, hears nothing at all. Removing waits for the end of the frame, so c's enter is still
// delivered and both contacts then get their exits.
INSTANTIATE_TEST_SUITE_P(
    Reactions, ReactingHandlers,
    ::testing::Values(ReactCase{"DeactivatesItsObject",
                                [](GameObject& self) { self.setActive(false); },
                                {"TriggerEnter b", "TriggerExit b"},
                                {"TriggerEnter a", "TriggerExit a"},
                                {}},
                      ReactCase{"DisablesItsCollider",
                                [](GameObject& self) { Physics::collider(self).setEnabled(false); },
                                {"TriggerEnter b", "TriggerExit b"},
                                {"TriggerEnter a", "TriggerExit a"},
                                {}},
                      ReactCase{"RemovesItsObject",
                                [](GameObject& self) { self.scene()->remove(&self); },
                                {"TriggerEnter b", "TriggerEnter c", "TriggerExit b", "TriggerExit c"},
                                {"TriggerEnter a", "TriggerExit a"},
                                {"TriggerEnter a", "TriggerExit a"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Physics, ResizingATouchingColliderKeepsItsContactGoing) {
    GameObject& a = make({"a", {}, true});
    GameObject& b = make({"b", {0.6f, 0, 0}, false, true});
    t.frame();
    take(a);
    take(b);
    // The box now reaches to 0.75 and b begins at 0.1, so they still overlap. The listener must
    // get a plain stay, not an exit and a new enter.
    a.getComponent<engine::BoxCollider>()->size = {1.5f, 1.5f}; // a new fixture, still touching
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerStay b"});
    // Half the width is now 0.05, which ends short of b's left edge at 0.6 - 0.5 = 0.1.
    a.getComponent<engine::BoxCollider>()->size = {0.1f, 0.1f}; // now apart
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerExit b"});
}

// --- collision layers ------------------------------------------------------------------------

struct LayerCase {
    const char* label;
    friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.label; }
    // The masks are JSON text that setLayer parses, so the word all needs its own quotes inside
    // the raw string, while a list is written as an array.
    const char *layerA, *maskA, *layerB, *maskB; // masks as content writes them
    bool touching;
};

// Sets a collider's layer fields the way content does.
struct Layered : Physics {
    // Passes just two keys to the collider's fields. The tests rely on the others keeping their
    // values: the isTrigger that make has set must survive, or the events would be collisions.
    void setLayer(GameObject& o, const char* layer, const char* mask) {
        engine::LoadContext ctx("test.json", nullptr);
        engine::Json in = {{"layer", layer}, {"collidesWith", engine::Json::parse(mask)}};
        auto loader = engine::Fields::loader(in, ctx);
        collider(o).fields(loader);
    }
};

class Layers : public Layered, public ::testing::WithParamInterface<LayerCase> {};

// The layers are set before the first frame, so no contact from the default layers comes first.
// The answer of touching and the events heard are checked against the same expectation, so the two
// cannot drift apart.
TEST_P(Layers, CollidersTouchOnlyWhenEachOnesLayerIsInTheOthersMask) {
    const LayerCase& p = GetParam();
    GameObject& a = make({"a", {}, true});
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true, Shape::Circle});
    setLayer(a, p.layerA, p.maskA);
    setLayer(b, p.layerB, p.maskB);
    t.frames(2);
    EXPECT_EQ(world.touching(collider(a), collider(b)), p.touching);
    EXPECT_EQ(take(a).empty(), !p.touching);
}

// Both sides must agree. In OneSideLeavesTheOtherOut the bullet accepts everything, but the range
// lists only enemies, and that alone prevents the contact. The next row turns this round, and an
// empty list refuses even a partner that accepts all.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Layers,
    ::testing::Values(
        LayerCase{"DefaultsTouchEverything", "default", R"("all")", "default", R"("all")", true},
        LayerCase{"BothListTheOther", "ranges", R"(["enemies"])", "enemies", R"(["ranges"])", true},
        LayerCase{"OneSideLeavesTheOtherOut", "ranges", R"(["enemies"])", "bullets", R"("all")", false},
        LayerCase{"TheOtherSideLeavesItOut", "enemies", R"("all")", "bullets", R"(["hand"])", false},
        LayerCase{"AnEmptyListTouchesNothing", "field", R"([])", "hand", R"("all")", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Layered, ChangingTheMaskWhileTouchingEndsTheContactAtTheNextStep) {
    GameObject& a = make({"a", {}, true});
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true});
    t.frame();
    ASSERT_EQ(take(a), Log{"TriggerEnter b"});
    take(b);
    // b is still on the default layer, which this mask leaves out, so the running contact has to
    // end although neither object has moved.
    setLayer(a, "ranges", R"(["enemies"])");
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerExit b"});
    EXPECT_EQ(take(b), Log{"TriggerExit a"});
    // Now the other side changes: b moves onto the layer that a's mask lists, and the contact
    // begins again. The message below prints b's layer bit to help when it does not.
    setLayer(b, "enemies", R"("all")");
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerEnter b"}) << engine::Json(collider(b).layer->bit).dump();
}

// The turret's case: a bullet flies through a turret's range into an enemy standing in it.
TEST_F(Layered, ABulletNeverReportsAContactWithATurretRange) {
    // The range covers x from -3 to 3 and the enemy stands inside it at 2. The bullet starts
    // outside at -4. Its mask and the range's mask leave each other's layer out, while both list
    // the enemy.
    GameObject& range = make({"range", {}, true, false, Shape::Circle});
    range.getComponent<engine::CircleCollider>()->radius = 3;
    setLayer(range, "ranges", R"(["enemies"])");
    GameObject& enemy = make({"enemy", {2, 0, 0}, false, true, Shape::Circle});
    setLayer(enemy, "enemies", R"("all")");
    GameObject& bullet = make({"bullet", {-4, 0, 0}, true, true, Shape::Circle});
    bullet.getComponent<engine::CircleCollider>()->radius = 0.1f;
    setLayer(bullet, "bullets", R"(["enemies"])");
    auto& rb = *bullet.getComponent<engine::RigidBody>();
    rb.constraints = engine::RigidBodyConstraints::None;
    // A kinematic body keeps the velocity it was given, so the bullet's path is known in advance:
    // 8 units per second for 90 frames is 12 units, from -4 to about 8. It touches the enemy
    // roughly between 1.4 and 2.6, where the radii 0.5 and 0.1 add up to 0.6.
    rb.kinematic = true;
    rb.velocity = {8, 0};

    Log heard = runCollapsed(bullet, 90); // through the range, the enemy and out again
    EXPECT_EQ(heard, (Log{"TriggerEnter enemy", "TriggerStay enemy", "TriggerExit enemy"}));
    EXPECT_GT(bullet.position().x, 6) << "the bullet flew on at its own speed";
    // The range's log has not been taken during the run, so this holds everything from all 90
    // frames. The enemy's enter must be in it, which shows that the range was listening at all and
    // that the missing bullet means something.
    Log rangeHeard = take(range);
    EXPECT_TRUE(std::find(rangeHeard.begin(), rangeHeard.end(), "TriggerEnter enemy") != rangeHeard.end());
    for (const std::string& e : rangeHeard)
        EXPECT_EQ(e.find("bullet"), std::string::npos) << e;
}

// --- kinematic bodies ------------------------------------------------------------------------

TEST_F(Physics, AKinematicBodyGoesAtItsVelocityUnpushedAndTouchesOnlyDynamicBodies) {
    // At 3 units per second for 60 frames the mover goes from -3 to 0 and ends exactly on the
    // centre of the wall. Gravity, damping or a push from the wall would each show up in its
    // position or velocity.
    GameObject& mover = make({"mover", {-3, 0, 0}, false, true, Shape::Circle});
    auto& rb = *mover.getComponent<engine::RigidBody>();
    rb.constraints = engine::RigidBodyConstraints::None;
    rb.kinematic = true;
    rb.gravityScale = 1;  // ignored
    rb.linearDamping = 5; // ignored
    rb.velocity = {3, 0};
    GameObject& wall = make({"wall", {0, 0, 0}}); // static, solid
    GameObject& crate = make({"crate", {0, 2, 0}, false, true});
    // Set free so that it is a truly dynamic partner. The gravity scale of 0 from make keeps it
    // hanging at y = 2, clear of the wall and of the mover's path until the mover is put there.
    crate.getComponent<engine::RigidBody>()->constraints = engine::RigidBodyConstraints::None;
    t.frames(60);
    EXPECT_NEAR(mover.position().x, 0, 1e-3f) << "straight through the solid wall";
    EXPECT_NEAR(mover.position().y, 0, 1e-6f);
    EXPECT_NEAR(rb.velocity.x, 3, 1e-4f);
    EXPECT_EQ(take(mover), Log{}) << "a static collider is not touched";
    mover.setPosition({0, 2, 0}); // onto the crate
    t.frame();
    EXPECT_EQ(take(mover), Log{"CollisionEnter crate"});
    EXPECT_EQ(take(wall), Log{});
}

// --- Stay goes only to components that handle it --------------------------------------------

class EnterCounter : public engine::Component {
    ENGINE_COMPONENT(EnterCounter)
public:
    int enters = 0;
    void OnTriggerEnter(GameObject&) override { ++enters; }
};

class StayCounter : public engine::Component {
    ENGINE_COMPONENT(StayCounter)
public:
    int stays = 0;
    void OnTriggerStay(GameObject&) override { ++stays; }
};

// Has no handler of its own and gets one from its base, so it covers the case where looking at the
// class's own members would not be enough.
class InheritedStay : public StayCounter {
    ENGINE_COMPONENT(InheritedStay)
};

class SolidStay : public engine::Component {
    ENGINE_COMPONENT(SolidStay)
public:
    // Empty on purpose: overriding the method is what counts as handling it, whatever the body
    // does, and the collision variant counts as well as the trigger one.
    void OnCollisionStay(GameObject&) override {}
};

TEST_F(Physics, StayHandlingIsDecidedFromTheTypeWhenItIsRegistered) {
    // The answer is looked up by type name, so these types must be registered before the table is
    // checked; an unregistered name would answer true, and EnterCounter would fail.
    engine::ComponentRegistry::add<EnterCounter>();
    engine::ComponentRegistry::add<StayCounter>();
    engine::ComponentRegistry::add<InheritedStay>();
    engine::ComponentRegistry::add<SolidStay>();
    const std::pair<const char*, bool> cases[] = {
        {"EnterCounter", false}, {"StayCounter", true},     {"InheritedStay", true},
        {"SolidStay", true},     {"BoxCollider", false},    {"RigidBody", false},
        {"LandClearing", true},  {"NeverRegistered", true}, // unknown types hear everything
    };
    for (auto [type, handles] : cases)
        EXPECT_EQ(engine::handlesStayOf(type), handles) << type;
}

TEST_F(Physics, StayReachesOnlyTheComponentsThatHandleIt) {
    engine::ComponentRegistry::add<EnterCounter>();
    engine::ComponentRegistry::add<StayCounter>();
    GameObject& range = scene.create("range");
    range.addComponent<engine::BoxCollider>().isTrigger = true;
    auto& rangeEnters = range.addComponent<EnterCounter>();
    GameObject& walker = scene.create("walker");
    walker.localPosition = {0.5f, 0, 0};
    walker.addComponent<engine::BoxCollider>();
    walker.addComponent<engine::RigidBody>().gravityScale = 0;
    auto& walkerEnters = walker.addComponent<EnterCounter>();
    auto& walkerStays = walker.addComponent<StayCounter>();
    // An object hears stays as soon as one of its components handles them. The range has just a
    // collider and an EnterCounter, while the walker also has a StayCounter.
    EXPECT_FALSE(range.hearsStay());
    EXPECT_TRUE(walker.hearsStay());

    // The walker has no gravity and overlaps the range from the start, so of the four frames the
    // first brings the enter and the other three bring a stay each.
    t.frames(4);
    EXPECT_EQ(rangeEnters.enters, 1);
    EXPECT_EQ(walkerEnters.enters, 1);
    EXPECT_EQ(walkerStays.stays, 3) << "every frame after the first";
}

// --- shapes follow the world scale -----------------------------------------------------------

struct ScaleCase {
    const char* label;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.label; }
    Vec2 boxSize;
    Vec2 boxOffset;
    float parentScale, boxScale, circleScale;
    float circleX;
    bool touching;
};

class Scaling : public Physics, public ::testing::WithParamInterface<ScaleCase> {};

// The box's offset and size and the circle's radius are given in local units, and the contact must
// follow their scaled values. Everything is written before the first frame, so a single step
// decides.
TEST_P(Scaling, ShapesGrowWithTheObjectsWorldScale) {
    const ScaleCase& p = GetParam();
    GameObject& parent = scene.create("parent");
    float s = p.parentScale;
    parent.localScale = {s, s, 1};
    GameObject& a = make({"a", {}, true}, &parent);
    a.localScale = {p.boxScale, p.boxScale, 1};
    auto& box = *a.getComponent<engine::BoxCollider>();
    box.size = p.boxSize;
    box.offset = p.boxOffset;
    GameObject& b = make({"b", {p.circleX, 0, 0}, false, true, Shape::Circle});
    b.localScale = {p.circleScale, p.circleScale, 1};
    t.frame();
    EXPECT_EQ(world.touching(collider(a), collider(b)), p.touching);
}

// A unit box ends at 0.5 and the circle at 1.2 begins at 0.7, so they are apart until something
// doubles the box to reach 1. OffsetScaledTowards also needs the offset scaled: 1 becomes 2, the
// box spans 1 to 3 and meets the circle that begins at 2.7; unscaled it would end at 2. In the
// zero cases the centres coincide, so only the missing area can keep them from touching.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Scaling,
    ::testing::Values(ScaleCase{"UnitShapesApart", {1, 1}, {}, 1, 1, 1, 1.2f, false},
                      ScaleCase{"BoxScaledItself", {1, 1}, {}, 1, 2, 1, 1.2f, true},
                      ScaleCase{"BoxScaledByItsParent", {1, 1}, {}, 2, 1, 1, 1.2f, true},
                      ScaleCase{"CircleScaled", {1, 1}, {}, 1, 1, 3, 1.2f, true},
                      ScaleCase{"WideBox", {3, 1}, {}, 1, 1, 1, 1.2f, true},
                      ScaleCase{"OffsetAway", {1, 1}, {-1, 0}, 1, 1, 1, 0.8f, false},
                      ScaleCase{"OffsetScaledTowards", {1, 1}, {1, 0}, 1, 2, 1, 3.2f, true},
                      ScaleCase{"ZeroSizeTouchesNothing", {0, 0}, {}, 1, 1, 1, 0, false},
                      ScaleCase{"ZeroScaleTouchesNothing", {1, 1}, {}, 0, 1, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.label); });

// --- rigid bodies ----------------------------------------------------------------------------

struct MotionCase {
    const char* label;
    friend void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.label; }
    engine::RigidBodyConstraints constraints;
    float gravityScale, linearDamping;
    Vec2 velocity;
    Vec2 position, finalVelocity; // after one second at 60 frames
};

class Motion : public Physics, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motion, VelocityGravityDampingAndConstraintsMoveTheObject) {
    const MotionCase& p = GetParam();
    GameObject& o = make({"o", {}, false, true, Shape::Circle});
    auto& rb = *o.getComponent<engine::RigidBody>();
    rb.constraints = p.constraints;
    rb.gravityScale = p.gravityScale;
    rb.linearDamping = p.linearDamping;
    rb.velocity = p.velocity;
    t.frames(60);
    EXPECT_NEAR(o.position().x, p.position.x, 2e-3f);
    EXPECT_NEAR(o.position().y, p.position.y, 2e-3f);
    EXPECT_NEAR(rb.velocity.x, p.finalVelocity.x, 2e-3f);
    EXPECT_NEAR(rb.velocity.y, p.finalVelocity.y, 2e-3f);
    // Dumping goes through the same fields call as loading, so this checks that saved content
    // would carry the current velocity and not the one first written.
    engine::Json dump;
    auto dumper = engine::Fields::dumper(dump);
    rb.fields(dumper);
    EXPECT_NEAR(dump["velocity"][1].get<float>(), p.finalVelocity.y, 2e-3f)
        << "the dump shows the stepped velocity";
}

using C = engine::RigidBodyConstraints;
// The numbers follow from stepping velocity before position. Gravity over 60 steps gives 9.81 /
// 3600 * (1 + 2 + ... + 60) = 9.81 / 3600 * 1830 = 4.98675, slightly more than the 4.905 of the
// smooth formula. Damping of 1 divides the velocity by 1 + 1/60 at each step, so 2 becomes 2 *
// (60/61)^60 = 0.741848. A change of the step length or of the order of integration would shift
// these values beyond the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Motion,
    ::testing::Values(MotionCase{"SetVelocityApplies", C::None, 0, 0, {2, 0}, {2, 0}, {2, 0}},
                      MotionCase{"GravityPulls", C::None, 1, 0, {}, {0, -4.98675f}, {0, -9.81f}},
                      MotionCase{"GravityScaleHalves", C::None, 0.5f, 0, {}, {0, -2.493375f}, {0, -4.905f}},
                      MotionCase{"DampingSlows", C::None, 0, 1, {2, 0}, {1.25815f, 0}, {0.741848f, 0}},
                      MotionCase{"FreezePositionHolds", C::FreezePosition, 1, 0, {2, 0}, {}, {}},
                      MotionCase{"FreezeAllHolds", C::FreezeAll, 1, 0, {2, 0}, {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Physics, VelocityWrittenBetweenFramesReplacesTheSteppedOne) {
    GameObject& o = make({"o", {}, false, true});
    auto& rb = *o.getComponent<engine::RigidBody>();
    rb.constraints = engine::RigidBodyConstraints::None;
    rb.gravityScale = 1;
    t.frames(30);
    // After half a second the speed is about -4.9, so the upward velocity written next clearly
    // replaces something.
    EXPECT_LT(rb.velocity.y, -4);
    rb.velocity = {0, 3};
    t.frame();
    // The new velocity of 3 gets one step of gravity, 9.81 / 60 = 0.1635, and is about 2.84. Had
    // the write been added to the old velocity or ignored, the result would be far off. The object
    // had fallen about 1.27 and must now be rising.
    EXPECT_NEAR(rb.velocity.y, 3 - 9.81f / 60, 1e-4f);
    EXPECT_GT(o.position().y, -1.3f);
}

// --- content ---------------------------------------------------------------------------------

struct FieldCase {
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.type << " " << c.json; }
    const char* type;
    const char* json;   // loaded into a blank component
    const char* dumped; // what it dumps afterwards
};

class PhysicsFields : public Physics, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PhysicsFields, LoadFromContentAndDump) {
    const FieldCase& p = GetParam();
    // Made from its type name as a content file would do it, and never attached to an object, so
    // loading and dumping must work without a scene.
    auto component = engine::ComponentRegistry::create(p.type);
    ASSERT_TRUE(component) << p.type << " is registered";
    engine::LoadContext ctx("test.json", nullptr);
    engine::Json in = engine::Json::parse(p.json);
    auto loader = engine::Fields::loader(in, ctx);
    component->fields(loader);
    engine::Json out;
    auto dumper = engine::Fields::dumper(out);
    component->fields(dumper);
    // Both sides are compared as parsed values, so the line breaks and spaces in the raw strings
    // do not matter.
    EXPECT_EQ(out, engine::Json::parse(p.dumped));
}

// The empty objects pin the defaults and show that a dump writes out every field, also those never
// loaded. A list of layers does not come back as written: enemies, field is dumped as field,
// enemies. An empty list stays an empty list and must not turn into "all", which means the
// opposite.
INSTANTIATE_TEST_SUITE_P(
    Types, PhysicsFields,
    ::testing::Values(
        FieldCase{"BoxCollider", "{}",
                  R"({"size":[1,1],"offset":[0,0],"isTrigger":false,"enabled":true,"layer":"default",
                      "collidesWith":"all"})"},
        FieldCase{"BoxCollider", R"({"size":[2,3],"offset":[0.5,0],"isTrigger":true,"enabled":false})",
                  R"({"size":[2,3],"offset":[0.5,0],"isTrigger":true,"enabled":false,"layer":"default",
                      "collidesWith":"all"})"},
        FieldCase{"CircleCollider", "{}",
                  R"({"radius":0.5,"offset":[0,0],"isTrigger":false,"enabled":true,"layer":"default",
                      "collidesWith":"all"})"},
        FieldCase{"CircleCollider", R"({"layer":"bullets","collidesWith":["enemies","field"]})",
                  R"({"radius":0.5,"offset":[0,0],"isTrigger":false,"enabled":true,"layer":"bullets",
                      "collidesWith":["field","enemies"]})"},
        FieldCase{"CircleCollider", R"({"layer":"ranges","collidesWith":[]})",
                  R"({"radius":0.5,"offset":[0,0],"isTrigger":false,"enabled":true,"layer":"ranges",
                      "collidesWith":[]})"},
        FieldCase{"RigidBody", "{}",
                  R"({"velocity":[0,0],"linearDamping":0,"gravityScale":1,"constraints":"none",
                      "freezeRotation":false,"kinematic":false})"},
        FieldCase{"RigidBody",
                  R"({"velocity":[1,2],"gravityScale":0,"constraints":"freezeAll","kinematic":true})",
                  R"({"velocity":[1,2],"linearDamping":0,"gravityScale":0,"constraints":"freezeAll",
                      "freezeRotation":false,"kinematic":true})"}));

struct BadFieldCase {
    friend void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.type << " " << c.json; }
    const char* type;
    const char* json;
    // A path into the JSON, with list positions counted from zero: /collidesWith/1 is the second
    // entry.
    const char* path; // where the error points
};

class BadPhysicsFields : public Physics, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadPhysicsFields, AreContentErrorsThatNameThePlace) {
    const BadFieldCase& p = GetParam();
    auto component = engine::ComponentRegistry::create(p.type);
    engine::LoadContext ctx("test.json", nullptr);
    engine::Json in = engine::Json::parse(p.json);
    auto loader = engine::Fields::loader(in, ctx);
    try {
        // Must throw. If it returns, the FAIL below ends the test; an exception of another type is
        // not caught here and fails the test as well.
        component->fields(loader);
        FAIL() << "loaded without an error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.jsonPath(), p.path);
    }
}

// hand is a known layer and walls is not, so the mixed list has to blame its second entry and not
// the whole field. A layer is a single name, so a list is refused even when its entry is known,
// and the one word accepted in place of a mask list is not "none".
INSTANTIATE_TEST_SUITE_P(
    Types, BadPhysicsFields,
    ::testing::Values(BadFieldCase{"RigidBody", R"({"constraints":"frozen"})", "/constraints"},
                      BadFieldCase{"BoxCollider", R"({"layer":"walls"})", "/layer"},
                      BadFieldCase{"BoxCollider", R"({"layer":["hand"]})", "/layer"},
                      BadFieldCase{"CircleCollider", R"({"collidesWith":["hand","walls"]})",
                                   "/collidesWith/1"},
                      BadFieldCase{"CircleCollider", R"({"collidesWith":"none"})", "/collidesWith"}));

TEST_F(Physics, ObjectsWokenTogetherByALoadTouchOnTheirFirstFrame) {
    // The content path: objects built quietly, fields set, then woken together.
    GameObject& a = scene.createQuiet("a");
    // Its field is set before it is attached, and a itself stays quiet until awaken, so the world
    // first meets the collider with its final values.
    auto trigger = std::make_unique<engine::BoxCollider>();
    trigger->isTrigger = true;
    a.attach(std::move(trigger));
    a.attach(newLog("a"));
    GameObject& b = scene.createQuiet("b");
    b.localPosition = {0.5f, 0, 0};
    b.attach(std::make_unique<engine::CircleCollider>());
    b.attach(std::make_unique<engine::RigidBody>());
    // Both are woken by one call, with b already in place half a unit away. The first step must
    // find the pair whichever of the two is woken first.
    scene.awaken({&a, &b});
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerEnter b"});
}

// --- changes that only a write shows ---------------------------------------------------------

// A step looks only at bodies that may have changed, so every way of changing a still
// collider must reach Box2D by the next step. Each case has a static trigger "a" (under
// "parent" under "grandparent", all at the origin, when nested) and a frozen body "b" at
// (3.2, 0): `write(touching)` puts a's collider onto b or off it again by one write.
struct WriteCase {
    const char* label;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.label; }
    bool nested;
    // Called with false, then true, then false. The first call also does the preparation a case
    // needs, such as a fixed offset, and later calls repeat those lines with the same values, so
    // that only the one write under test makes a difference.
    std::function<void(GameObject& a, engine::Collider& collider, bool touching)> write;
};

class Writes : public Physics, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(Writes, ReachTheContactsAtTheNextStep) {
    const WriteCase& p = GetParam();
    GameObject* parent = nullptr;
    if (p.nested) parent = &scene.create("parent", &scene.create("grandparent"));
    // The label picks the shape: the Radius case casts the collider to a circle and the Size case
    // casts it to a box, both without a check. A new case that writes a radius needs a label that
    // starts with Radius.
    GameObject& a =
        make({"a", {}, true, false, std::string(p.label).starts_with("Radius") ? Shape::Circle : Shape::Box},
             parent);
    // b covers x from 2.7 to 3.7, so a's collider has to reach beyond 2.7 to touch it.
    GameObject& b = make({"b", {3.2f, 0, 0}, false, true});
    p.write(a, collider(a), false);
    t.frames(2);
    ASSERT_EQ(take(a), Log{}) << "apart";

    p.write(a, collider(a), true);
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerEnter b"});
    EXPECT_EQ(take(b), Log{"TriggerEnter a"});
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerStay b"});
    EXPECT_EQ(take(b), Log{"TriggerStay a"});
    // The way back matters as much as the way in: a write that takes the collider off again must
    // also be noticed at the very next step.
    p.write(a, collider(a), false);
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerExit b"});
    EXPECT_EQ(take(b), Log{"TriggerExit a"});
    EXPECT_EQ(world.contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, Writes,
    ::testing::Values(WriteCase{"RootPosition", false,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.localPosition = {on ? 2.5f : 0, 0, 0};
                                }},
                      WriteCase{"RootScale", false,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.localPosition = {1, 0, 0};
                                    // At scale 1 the box ends at 1.5, short of b.
                                    a.localScale = {on ? 4.0f : 1, 1, 1}; // a half width of 2 reaches 3
                                }},
                      WriteCase{"RootRotation", false,
                                [](GameObject& a, engine::Collider& c, bool on) {
                                    c.offset = {2.5f, 0};
                                    // At 180 degrees the offset of 2.5 points to -2.5; at 0 the
                                    // box spans 2 to 3 and overlaps b.
                                    a.localRotation = on ? 0 : 180; // the offset swings round to the far side
                                }},
                      WriteCase{"ChildPosition", true,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.localPosition = {on ? 2.5f : 0, 0, 0};
                                }},
                      WriteCase{"ParentPosition", true,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.parent()->localPosition = {on ? 2.5f : 0, 0, 0};
                                }},
                      WriteCase{"ParentScale", true,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.localPosition = {1, 0, 0};
                                    // The scale also moves the child: its local x of 1 lands at
                                    // 2.5, and the box then spans 1.25 to 3.75. At scale 1 it ends
                                    // at 1.5.
                                    a.parent()->localScale = {on ? 2.5f : 1, 1, 1}; // at 2.5, 2.5 wide
                                }},
                      WriteCase{"ParentRotation", true,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.localPosition = {2.5f, 0, 0};
                                    // Turning the parent swings the child about the origin, from
                                    // 2.5 to -2.5, without a write to the child that changes
                                    // anything.
                                    a.parent()->localRotation = on ? 0 : 180;
                                }},
                      WriteCase{"GrandparentPosition", true,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    a.parent()->parent()->localPosition = {on ? 2.5f : 0, 0, 0};
                                }},
                      WriteCase{"NewParent", true,
                                [](GameObject& a, engine::Collider&, bool on) {
                                    GameObject* home = a.scene()->find("parent");
                                    GameObject* there = a.scene()->find("there");
                                    // The second home is built during the first call, which leaves
                                    // a with its old parent. By the time contacts are checked,
                                    // setParent is the only thing that changes. The case expects a
                                    // to keep its local position, so that under the new parent it
                                    // lands at 2.5.
                                    if (!there) {
                                        there = &a.scene()->create("there");
                                        there->localPosition = {2.5f, 0, 0};
                                    }
                                    a.setParent(on ? there : home);
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    ColliderFields, Writes,
    ::testing::Values(WriteCase{"Size", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    // Six wide reaches to 3, past b's left edge at 2.7.
                                    static_cast<engine::BoxCollider&>(c).size = {on ? 6.0f : 1, 1};
                                }},
                      WriteCase{"Offset", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    c.offset = {on ? 2.7f : 0, 0};
                                }},
                      WriteCase{"Radius", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    static_cast<engine::CircleCollider&>(c).radius = on ? 3.0f : 0.5f;
                                }},
                      WriteCase{"Enabled", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    c.offset = {2.5f, 0};
                                    c.enabled = on;
                                }},
                      WriteCase{"CollidesWith", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    c.offset = {2.5f, 0};
                                    c.collidesWith =
                                        engine::LayerMask{on ? engine::LayerMask::kAll : std::uint16_t{0}};
                                }},
                      WriteCase{"Layer", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    c.offset = {2.5f, 0};
                                    // Asked for on each call, and the case relies on the same name
                                    // giving the same bit. That bit serves both as a's layer and,
                                    // inverted, as b's mask.
                                    std::uint16_t ranges = engine::CollisionLayers::define("ranges");
                                    Physics::collider(*c.gameObject().scene()->find("b")).collidesWith =
                                        engine::LayerMask{
                                            static_cast<std::uint16_t>(~ranges)}; // b leaves "ranges" out
                                    // Switching on returns a to the default layer, which b's mask
                                    // still includes. a's own mask accepts everything throughout,
                                    // so it is b's refusal that ends the contact.
                                    c.layer =
                                        engine::CollisionLayer{on ? engine::CollisionLayer{}.bit : ranges};
                                }},
                      WriteCase{"TheRigidBodysMask", false,
                                [](GameObject&, engine::Collider& c, bool on) {
                                    c.offset = {2.5f, 0};
                                    // Here the write goes to the other collider of the pair, the
                                    // one on the RigidBody, while a stays as it is.
                                    Physics::collider(*c.gameObject().scene()->find("b")).collidesWith =
                                        engine::LayerMask{on ? engine::LayerMask::kAll : std::uint16_t{0}};
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

// What a still frame costs: only the bodies with a RigidBody are looked at, until something
// is written.
TEST_F(Physics, AStillFrameBringsOnlyTheRigidBodiesUpToDate) {
    GameObject& parent = scene.create("parent");
    // Twenty static unit boxes two units apart, so none touches its neighbour, and at y = 5 they
    // are clear of the mover. Half are triggers, and the first ten hang under the parent while the
    // rest have none, which gives the parent's move a known number of followers.
    for (int i = 0; i < 20; ++i)
        make({"still", {i * 2.0f, 5, 0}, i % 2 == 0}, i < 10 ? &parent : nullptr);
    GameObject& mover = make({"mover", {}, false, true});
    // The first frames take in all the new bodies; the count is read once that work is done.
    t.frames(2);
    EXPECT_EQ(world.bodiesSynced(), 1u) << "the rigid body only";
    mover.localPosition = {1, 0, 0};
    t.frame();
    EXPECT_EQ(world.bodiesSynced(), 1u) << "rigid bodies are looked at anyway";
    parent.localPosition = {0, 1, 0};
    t.frame();
    // Ten children plus the one RigidBody that is brought up to date in any case. The ten boxes
    // without a parent must not be counted.
    EXPECT_EQ(world.bodiesSynced(), 11u) << "the parent's ten colliders follow it";
    parent.localPosition = {0, 1, 0};
    t.frame();
    EXPECT_EQ(world.bodiesSynced(), 1u) << "writing the value it has changes nothing";
}

// Objects with bodies are watched; every object knows how many are watched in its subtree,
// so writes above them report and writes elsewhere cost nothing.
TEST_F(Physics, WatchCountsFollowParentsAndRemovals) {
    GameObject& top = scene.create("top");
    GameObject& mid = scene.create("mid", &top);
    GameObject& other = scene.create("other");
    // Neither a nor b has a RigidBody: a collider alone is enough for an object to be watched.
    GameObject& a = make({"a"}, &mid);
    make({"b"}, &mid);
    auto counts = [&] {
        return std::vector<std::uint32_t>{top.watchedBelow(), mid.watchedBelow(), other.watchedBelow()};
    };
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{2, 2, 0}));
    a.setParent(&other);
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{1, 1, 1}));
    mid.setParent(&other);
    // other now counts a directly and b through mid, and top has lost both. Moving a whole branch
    // must carry its count from the old ancestors to the new ones.
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{0, 1, 2}));
    scene.remove(&a);
    // A removal takes effect at the end of a frame, so the counts are read after one has run.
    t.frame();
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{0, 1, 1}));
    scene.remove(&mid); // and b with it
    t.frame();
    // Read one by one, because counts would also ask mid, which has been destroyed by now.
    EXPECT_EQ(top.watchedBelow(), 0u);
    EXPECT_EQ(other.watchedBelow(), 0u);
    other.localPosition = {1, 0, 0};
    t.frame();
    EXPECT_EQ(world.bodiesSynced(), 0u);
}

// --- triggers the world tests itself --------------------------------------------------------

// What a wide static trigger circle and the bodies around it hear, frame by frame, through
// walkers crossing it, a box, a kinematic body, deactivation and reactivation within a frame,
// a collider switched off and on, a removal, the range moved, resized and hidden, and a long
// frame that Box2D takes in several steps.
Log rangeScript(bool queried) {
    // Each run gets a runtime of its own, so both start from the same state and the queried flag
    // is the single difference between them.
    testing_support::TestRuntime t;
    engine::Scene& s = t.scene();
    std::deque<Log> logs;
    // One log for all objects, so the comparison also covers the order in which different objects
    // hear their events within a frame.
    Log all;
    auto listen = [&](GameObject& o) {
        auto log = std::make_unique<ContactLog>();
        log->out = &all;
        o.attach(std::move(log));
    };
    GameObject& range = s.create("range");
    auto& circle = range.addComponent<engine::CircleCollider>();
    circle.radius = 2;
    circle.isTrigger = true;
    circle.setQueried(queried);
    listen(range);

    std::vector<GameObject*> walkers;
    for (int i = 0; i < 7; ++i) {
        GameObject& w = s.create("w" + std::to_string(i));
        float side = i % 2 ? 1.0f : -1.0f;
        // Alternates the sides and starts at least 3 units out, beyond the range's 2 plus a
        // walker's size, so no walker is inside at first. The distances grow with the index and
        // the speeds differ too, which spreads the arrivals over many frames.
        w.setPosition({side * (3.0f + 0.4f * i), -1.5f + 0.5f * i, 0});
        if (i == 5)
            w.addComponent<engine::BoxCollider>().size = Vec2{0.6f, 0.4f};
        else
            w.addComponent<engine::CircleCollider>().radius = 0.3f;
        auto& rb = w.addComponent<engine::RigidBody>();
        rb.gravityScale = 0;
        rb.kinematic = i == 6; // never touches a static trigger
        listen(w);
        walkers.push_back(&w);
    }
    auto steer = [&] {
        // Run before the frame's scripted change. It skips the empty slot of the removed walker
        // and any walker that is inactive. Setting the velocity anew each frame sends a walker
        // towards x = 0 from either side, whatever pushes it got from the others.
        for (std::size_t i = 0; i < walkers.size(); ++i)
            if (GameObject* w = walkers[i]; w && w->activeInHierarchy())
                if (auto* rb = w->getComponent<engine::RigidBody>()) {
                    float dir = w->position().x > 0 ? -1.0f : 1.0f;
                    rb->velocity = {dir * (1.5f + 0.3f * static_cast<float>(i)), 0};
                }
    };
    for (int f = 0; f < 150; ++f) {
        steer();
        switch (f) {
        case 55: // away and back before the next step
            walkers[2]->setActive(false);
            walkers[2]->setActive(true);
            break;
        case 58:
            walkers[3]->getComponent<engine::Collider>()->setEnabled(false);
            break;
        case 64:
            walkers[3]->getComponent<engine::Collider>()->setEnabled(true);
            break;
        case 60:
            s.remove(walkers[4]);
            // The object is destroyed at the end of this frame, so the slot is emptied for the
            // steering in the next one.
            walkers[4] = nullptr;
            break;
        case 70:
            range.setPosition({0.7f, 0.3f, 0});
            break;
        case 80:
            circle.radius = 1.2f;
            break;
        case 100:
            range.setActive(false);
            break;
        case 101:
            range.setActive(true);
            break;
        case 120:
            range.localScale = {1.5f, 1.5f, 1};
            break;
        }
        // Written ahead of the frame so that its events follow under this heading. An event that
        // came one frame early or late would then make the two logs differ, even if the order of
        // events were the same.
        all.push_back("frame " + std::to_string(f));
        // Frame 90 lasts 0.1 seconds, six times as long as the others.
        t.frame(f == 90 ? 0.1f : 1.0f / 60.0f);
    }
    return all;
}

TEST(QueriedTrigger, HearsWhatBox2DsOwnSensorWouldInTheSameFrames) {
    Log box2d = rangeScript(false);
    Log queried = rangeScript(true);
    EXPECT_EQ(queried, box2d);
    // Counts what the range heard: the walkers hear the name range in their trigger events, and
    // walkers meeting each other are solid and log collisions.
    auto count = [&](const std::string& what) {
        return std::count_if(box2d.begin(), box2d.end(),
                             [&](const std::string& e) { return e.starts_with(what); });
    };
    // The script is worth comparing: walkers do come and go, and the kinematic one never touches.
    EXPECT_GT(count("TriggerEnter w"), 6);
    EXPECT_GT(count("TriggerExit w"), 6);
    EXPECT_EQ(count("TriggerEnter w6"), 0);
}

TEST_F(Physics, AQueriedTriggerLeavesNoPairInBox2D) {
    GameObject& range = make({"range", {0, 0, 0}, true, false, Shape::Circle});
    collider(range).setQueried(true);
    GameObject& walker = make({"walker", {0.2f, 0, 0}, false, true, Shape::Circle});
    t.frame();
    EXPECT_EQ(take(range), (Log{"TriggerEnter walker"}));
    // The world must know of the contact although Box2D, as checked below, holds none: code that
    // asks the world should not notice which of the two found it.
    EXPECT_TRUE(world.touching(collider(range), collider(walker)));
    EXPECT_TRUE(collider(range).inWorld());
    EXPECT_EQ(world.box2d().GetContactCount(), 0);
    // Given a RigidBody it is an ordinary trigger again, and the contact goes on.
    range.addComponent<engine::RigidBody>().gravityScale = 0;
    t.frame();
    // The contact passes from the world's own test to Box2D without an exit or a second enter.
    // Box2D's count of 1 shows that the change has really taken place.
    EXPECT_EQ(take(range), (Log{"TriggerStay walker"}));
    EXPECT_TRUE(world.touching(collider(range), collider(walker)));
    EXPECT_EQ(world.box2d().GetContactCount(), 1);
}

} // namespace

// Colliders, rigid bodies and the contact events the game's rules stand on: when a contact
// exists, the enter / stay / exit sequence, contacts ending at once, handlers that end
// contacts while events go out, and bodies moving under gravity and velocity.
#include "support/test_runtime.h"

#include "engine/content/fields.h"
#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <gtest/gtest.h>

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
    Log* out = nullptr;
    std::function<void(GameObject& self)> onFirstEnter;

    void OnTriggerEnter(GameObject& o) override { enter("TriggerEnter", o); }
    void OnTriggerStay(GameObject& o) override { note("TriggerStay", o); }
    void OnTriggerExit(GameObject& o) override { note("TriggerExit", o); }
    void OnCollisionEnter(GameObject& o) override { enter("CollisionEnter", o); }
    void OnCollisionStay(GameObject& o) override { note("CollisionStay", o); }
    void OnCollisionExit(GameObject& o) override { note("CollisionExit", o); }

private:
    void note(const char* what, GameObject& other) { out->push_back(std::string(what) + " " + other.name); }
    void enter(const char* what, GameObject& other) {
        note(what, other);
        if (auto react = std::exchange(onFirstEnter, nullptr)) react(gameObject());
    }
};

enum class Shape { Box, Circle };

struct Body {
    const char* name;
    Vec3 at{};
    bool trigger = false;
    bool rigid = false;
    Shape shape = Shape::Box;
};

struct Physics : ::testing::Test {
    testing_support::TestRuntime t;
    engine::Scene& scene = t.scene();
    engine::PhysicsWorld& world = *scene.system<engine::PhysicsWorld>();
    std::deque<Log> logs;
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
        o.attach(newLog(spec.name));
        o.attach(newLog(spec.name));
        if (spec.rigid) {
            auto& rb = o.addComponent<engine::RigidBody>();
            rb.gravityScale = 0;
            rb.constraints = engine::RigidBodyConstraints::FreezePosition;
        }
        return o;
    }

    static engine::Collider& collider(GameObject& o) { return *o.getComponent<engine::Collider>(); }

    // What an object heard since the last take; every log on it must have heard the same.
    Log take(const std::string& objectName) {
        const auto& mine = logsOf[objectName];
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
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }
    Body a, b;
    bool moveA;       // which one game code moves by setting its position
    const char* kind; // "Trigger", "Collision", or "" for no contact at all
};

class ContactSequence : public Physics, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactSequence, EntersStaysAndExitsAsTheObjectIsMovedInAndOut) {
    const PairCase& p = GetParam();
    GameObject& a = make(p.a);
    GameObject& b = make(p.b);
    GameObject& mover = p.moveA ? a : b;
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

    EXPECT_EQ(frame(), (std::pair{Log{}, Log{}})) << "apart";
    mover.setPosition(p.moveA ? Vec3{b.position().x - 0.5f, 0, 0} : Vec3{a.position().x + 0.5f, 0, 0});
    EXPECT_EQ(frame(), expect("Enter")) << "first frame of overlap";
    EXPECT_EQ(frame(), expect("Stay"));
    EXPECT_EQ(frame(), expect("Stay"));
    mover.setPosition(away);
    EXPECT_EQ(frame(), expect("Exit")) << "first frame apart";
    EXPECT_EQ(frame(), (std::pair{Log{}, Log{}}));
    EXPECT_EQ(world.contactCount(), 0u);
}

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
    ground.getComponent<engine::BoxCollider>()->size = {10, 1};
    GameObject& box = make({"box", {0, 2, 0}, p.trigger, true});
    auto& rb = *box.getComponent<engine::RigidBody>();
    rb.gravityScale = 1;
    rb.constraints = engine::RigidBodyConstraints::None;
    rb.freezeRotation = true;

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
    std::function<void(Physics&, GameObject& a, GameObject& b)> end;
    std::function<void(Physics&, GameObject& a, GameObject& b)> restore; // null: b is gone
};

class EndingContacts : public Physics, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingContacts, ExitIsHeardByBothSidesBeforeTheCallReturns) {
    const EndCase& p = GetParam();
    GameObject& a = make({"a", {}, true});
    GameObject& holder = scene.create("holder");
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true}, &holder);
    engine::Ref<> bRef(&b);
    t.frame();
    ASSERT_EQ(take(a), Log{"TriggerEnter b"});
    ASSERT_EQ(take(b), Log{"TriggerEnter a"});

    p.end(*this, a, b);
    EXPECT_EQ(take("a"), Log{"TriggerExit b"});
    EXPECT_EQ(take("b"), Log{"TriggerExit a"});
    EXPECT_EQ(world.contactCount(), 0u);

    t.frames(2);
    EXPECT_EQ(take("a"), Log{}) << "no stay after the end";
    EXPECT_EQ(take("b"), Log{});
    if (!p.restore) {
        EXPECT_FALSE(bRef);
        return;
    }
    p.restore(*this, a, b);
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerEnter b"}) << "contacts start again";
    EXPECT_EQ(take(b), Log{"TriggerEnter a"});
}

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
    collider(a).enabled = false;
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerExit b"});
    EXPECT_EQ(take(b), Log{"TriggerExit a"});
}

TEST_F(Physics, TurningATriggerWhileTouchingSwitchesTheKindOfContact) {
    GameObject& a = make({"a"});
    GameObject& b = make({"b", {0.5f, 0, 0}, false, true});
    t.frames(2);
    take(a);
    take(b);
    collider(a).isTrigger = true;
    t.frame();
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

TEST_P(ReactingHandlers, NobodyHearsAnExitBeforeItsEnterOrAnEventAfterItsExit) {
    const ReactCase& p = GetParam();
    GameObject& a = make({"a", {}, true, true});
    make({"b", {0.6f, 0, 0}});
    make({"c", {-0.6f, 0, 0}});
    a.getComponent<ContactLog>()->onFirstEnter = p.react;
    t.frame();
    EXPECT_EQ(take("a"), p.a);
    EXPECT_EQ(take("b"), p.b);
    EXPECT_EQ(take("c"), p.c);
    t.frame();
    EXPECT_EQ(take("b"), Log{}) << "nothing after the exit";
}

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
    engine::Json dump;
    auto dumper = engine::Fields::dumper(dump);
    rb.fields(dumper);
    EXPECT_NEAR(dump["velocity"][1].get<float>(), p.finalVelocity.y, 2e-3f)
        << "the dump shows the stepped velocity";
}

using C = engine::RigidBodyConstraints;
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
    EXPECT_LT(rb.velocity.y, -4);
    rb.velocity = {0, 3};
    t.frame();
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
    auto component = engine::ComponentRegistry::create(p.type);
    ASSERT_TRUE(component) << p.type << " is registered";
    engine::LoadContext ctx("test.json", nullptr);
    engine::Json in = engine::Json::parse(p.json);
    auto loader = engine::Fields::loader(in, ctx);
    component->fields(loader);
    engine::Json out;
    auto dumper = engine::Fields::dumper(out);
    component->fields(dumper);
    EXPECT_EQ(out, engine::Json::parse(p.dumped));
}

INSTANTIATE_TEST_SUITE_P(
    Types, PhysicsFields,
    ::testing::Values(
        FieldCase{"BoxCollider", "{}", R"({"size":[1,1],"offset":[0,0],"isTrigger":false,"enabled":true})"},
        FieldCase{"BoxCollider", R"({"size":[2,3],"offset":[0.5,0],"isTrigger":true,"enabled":false})",
                  R"({"size":[2,3],"offset":[0.5,0],"isTrigger":true,"enabled":false})"},
        FieldCase{"CircleCollider", "{}",
                  R"({"radius":0.5,"offset":[0,0],"isTrigger":false,"enabled":true})"},
        FieldCase{
            "RigidBody", "{}",
            R"({"velocity":[0,0],"linearDamping":0,"gravityScale":1,"constraints":"none","freezeRotation":false})"},
        FieldCase{
            "RigidBody", R"({"velocity":[1,2],"gravityScale":0,"constraints":"freezeAll"})",
            R"({"velocity":[1,2],"linearDamping":0,"gravityScale":0,"constraints":"freezeAll","freezeRotation":false})"}));

TEST_F(Physics, AnUnknownConstraintIsAContentError) {
    engine::RigidBody rb;
    engine::LoadContext ctx("test.json", nullptr);
    engine::Json in = engine::Json::parse(R"({"constraints":"frozen"})");
    auto loader = engine::Fields::loader(in, ctx);
    EXPECT_THROW(rb.fields(loader), engine::ContentError);
}

TEST_F(Physics, ObjectsWokenTogetherByALoadTouchOnTheirFirstFrame) {
    // The content path: objects built quietly, fields set, then woken together.
    GameObject& a = scene.createQuiet("a");
    auto trigger = std::make_unique<engine::BoxCollider>();
    trigger->isTrigger = true;
    a.attach(std::move(trigger));
    a.attach(newLog("a"));
    GameObject& b = scene.createQuiet("b");
    b.localPosition = {0.5f, 0, 0};
    b.attach(std::make_unique<engine::CircleCollider>());
    b.attach(std::make_unique<engine::RigidBody>());
    scene.awaken({&a, &b});
    t.frame();
    EXPECT_EQ(take(a), Log{"TriggerEnter b"});
}

} // namespace

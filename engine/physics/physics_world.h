// The scene's physics: one Box2D world, one body per object that has colliders or a rigid
// body, and the contact events the game's rules are written against.
//
// Contact rules (kept here even where Box2D's own differ):
//   - two colliders touch when both are enabled, their objects are active in the hierarchy,
//     their shapes overlap, each one's layer is in the other's collidesWith, and at least one
//     of the objects has a (non-kinematic) RigidBody;
//   - a trigger on either side makes it a trigger contact (OnTrigger*), otherwise a solid one
//     (OnCollision*, and Box2D pushes the bodies apart);
//   - Enter on the first step of overlap, Stay on every later step, Exit on the first step
//     without it; disabling a collider, deactivating or removing its object ends its contacts
//     at once with Exit;
//   - every component of both objects hears each event, with the other object; Stay goes
//     only to components whose type handles it.
//
// Each step (frame step 4): the bodies that may have changed take their object's world
// transform and their colliders' shapes (so objects moved by setting their position keep
// their contacts current), Box2D steps, moving bodies write their position, rotation and
// velocity back, then the begin / end events Box2D raised are applied to the set of touching
// pairs and the contact moments go out.
//
// "May have changed": bodies with a RigidBody (game code writes their velocity at will), and
// those whose object or an ancestor had its transform written or a new parent since the last
// step (GameObject::watchTransform), whose colliders had a field written, or whose object was
// activated. The rest are not looked at by the engine (Box2D's own step still walks every
// body, a few nanoseconds each).
//
// Box2D's callbacks only write the events down; nothing else runs inside them, so handlers
// may create, deactivate or remove objects and toggle colliders freely.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/scene_system.h"
#include "engine/physics/contacts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Collider;
struct ColliderShape;
class RigidBody;
class Scene;

class PhysicsWorld : public SceneSystem {
public:
    // Longest Box2D step: longer frames are split, because Box2D caps how far a body may move
    // in one step and fast bodies would otherwise slow down on long frames.
    static constexpr float kMaxStep = 1.0f / 30.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void onComponentAdded(Component& component) override;
    void onActivityChanged(GameObject& object, bool activeNow) override;
    void onRemoving(GameObject& object) override;
    void physicsStep(const Time& time) override;

    // Applies a collider's enabled flag now; when it is off, its contacts end with exit
    // events before this returns. Collider::setEnabled calls this.
    void applyEnabled(Collider& collider);
    // A field of the collider was written; its body is brought up to date at the next step.
    void colliderChanged(Collider& collider);

    // Collider pairs touching now (after the last step and any contacts ended since).
    std::size_t contactCount() const { return contacts_.size(); }
    bool touching(const Collider& a, const Collider& b) const;
    std::size_t bodyCount() const { return bodies_.size(); }
    // Bodies brought up to date at the last step, for tests and benchmarks.
    std::size_t bodiesSynced() const { return lastSynced_; }

    // The Box2D world, for queries the engine does not wrap. Do not create or destroy bodies
    // or fixtures in it: the engine owns them.
    b2World& box2d() { return *world_; }

private:
    struct Body {
        ObjectHandle object;
        b2Body* body = nullptr;
        RigidBody* rigid = nullptr; // first RigidBody of the object, if any
        std::vector<Collider*> colliders;
        // The object's world transform as last given to (or taken from) the body; a
        // difference at the next step means game code moved the object.
        bool synced = false;
        Vec2 position{};
        float rotation = 0;
        bool queued = false; // in toSync_
        // Its object was moved, its colliders written or its components or activity changed
        // since the last step; a body queued only for its RigidBody keeps its shapes.
        bool changed = false;
    };

    // A trigger circle whose contacts the world finds itself (Collider::setQueried). Its
    // fixture stays in Box2D's broad phase, so the tree and every other pair are as they would
    // be, but with a filter that lets Box2D make no pair with it.
    struct Queried {
        Collider* collider;
        Body* body;
        std::vector<Touch> touching; // what the last query found, in key order
    };
    // A fixture a queried trigger may touch, gathered once per Box2D step.
    struct Candidate {
        b2Fixture* fixture;
        float x, y, radius; // its circle (or the circle around its box)
        std::uint16_t category, mask;
        bool circle;
    };

    Body* find(ObjectHandle object);
    Body& bodyFor(GameObject& object);
    void queue(Body& body);
    void queueChanged(Body& body);
    // Queues the bodies of a moved object and of everything watched below it.
    void queueMoved(GameObject& object);
    void syncToBody(Body& body, GameObject& object);
    void syncCollider(Body& body, Collider& collider, Vec3 worldScale);
    void syncFromBody(Body& body, GameObject& object);
    void destroyFixture(Collider& collider);
    bool wantsQuery(const Body& body, const Collider& collider, const ColliderShape& shape) const;
    // Stops finding the collider's contacts by query; with `reportEnds` its contacts end at this
    // step as Box2D's would when its fixture goes.
    void leaveQuery(Collider& collider, bool reportEnds);
    // Before each Box2D step: what each queried trigger overlaps now, as begin / end events.
    void queryStep();
    void gatherCandidates();
    void deliverStep();

    // Box2D's begin / end callbacks write the events down for the next apply. Ends that the
    // engine causes itself (a body switched off or destroyed, a collider disabled) are muted:
    // those contacts end through endContacts, at once.
    class Recorder;
    friend class Recorder;
    void record(b2Contact& contact, bool begin);

    // Contact delivery. Exits that arise while an event is being delivered (a handler
    // disables a collider) wait until that event has reached every component, so nobody
    // hears a pair's exit before its enter.
    template <class Pred> void endContacts(Pred pred);
    void deliver(const Touch& touch, ContactPhase phase);
    void flushExits();

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Recorder> recorder_;
    // Each body at a fixed address: objects carry it as their watch token.
    std::unordered_map<ObjectHandle, std::unique_ptr<Body>, ObjectHandleHash> bodies_;
    std::vector<Body*> rigid_;  // bodies with a RigidBody, in the order they got one
    std::vector<Body*> toSync_; // bodies to bring up to date at the next step
    std::size_t lastSynced_ = 0;
    ContactSet contacts_;
    std::vector<ContactSet::Event> events_;
    std::vector<Touch> stays_; // this step's going-on pairs that someone hears, kept for storage
    std::vector<Touch> pendingExits_;
    std::vector<Queried> queried_;
    std::vector<Touch> found_; // one query's finds, kept for storage
    std::vector<Candidate> candidates_;
    int delivering_ = 0;
    int muted_ = 0;
};

} // namespace engine

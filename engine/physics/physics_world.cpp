#include "engine/physics/physics_world.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#if TERMFIELD_SILENT_BOX2D_TIMER
// Box2D times every step and every island it solves with b2Timer, two clock reads a phase,
// only to fill b2World::GetProfile(), which the engine never reads. In a fight that is
// thousands of clock reads per step (one island per awake body that touches nothing solid).
// These definitions take the place of the shared library's own: its calls go through the
// dynamic linker, and the program's definitions come first. The profile then reads zero.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kGravity = -9.81f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// Counts a nesting depth (contact delivery, muted callbacks), also when a handler throws.
struct DeliveryScope {
    explicit DeliveryScope(int& depth) : depth_(depth) { ++depth_; }
    ~DeliveryScope() { --depth_; }
    int& depth_;
};
using Muted = DeliveryScope;

b2BodyType bodyTypeOf(const RigidBody* rb) {
    if (!rb) return b2_staticBody;
    return rb->kinematic ? b2_kinematicBody : b2_dynamicBody;
}

} // namespace

class PhysicsWorld::Recorder : public b2ContactListener {
public:
    explicit Recorder(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.record(*contact, true); }
    void EndContact(b2Contact* contact) override { world_.record(*contact, false); }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, kGravity))),
      recorder_(std::make_unique<Recorder>(*this)) {
    // A sleeping body stops updating its contacts, and a static collider moved onto a
    // resting body would never be noticed.
    world_->SetAllowSleeping(false);
    world_->SetContactListener(recorder_.get());
}

void PhysicsWorld::record(b2Contact& contact, bool begin) {
    if (muted_ > 0) return;
    Collider* a = colliderOf(contact.GetFixtureA());
    Collider* b = colliderOf(contact.GetFixtureB());
    if (!a || !b) return;
    bool trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    events_.push_back({Touch::between(*a, *b, trigger), begin});
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    // The scene drops its systems before its objects: leave no collider or object pointing
    // into the world that is about to go.
    for (auto& [handle, b] : bodies_)
        if (GameObject* o = handle.resolve()) {
            o->watchTransform(nullptr);
            for (Collider* c : b->colliders) {
                c->fixture_ = nullptr;
                c->inQuery_ = false;
                c->world_ = nullptr;
            }
        }
}

PhysicsWorld::Body* PhysicsWorld::find(ObjectHandle object) {
    auto it = bodies_.find(object);
    return it == bodies_.end() ? nullptr : it->second.get();
}

void PhysicsWorld::queue(Body& b) {
    if (b.queued) return;
    b.queued = true;
    toSync_.push_back(&b);
}

void PhysicsWorld::queueChanged(Body& b) {
    b.changed = true;
    queue(b);
}

void PhysicsWorld::queueMoved(GameObject& object) {
    std::uint32_t below = object.watchedBelow();
    if (below == 0) return;
    if (void* token = object.transformWatcher()) {
        queueChanged(*static_cast<Body*>(token));
        if (--below == 0) return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* c = object.child(i)) queueMoved(*c);
}

PhysicsWorld::Body& PhysicsWorld::bodyFor(GameObject& object) {
    if (Body* b = find(object.handle())) return *b;
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec2 p = object.position().xy();
    if (finite(p)) def.position.Set(p.x, p.y);
    def.angle = finiteOr(object.rotation(), 0) * kDegToRad;
    def.enabled = object.activeInHierarchy();
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.object = object.handle();
    b.body = world_->CreateBody(&def);
    bodies_.emplace(b.object, std::move(owned));
    object.watchTransform(&b);
    return b;
}

void PhysicsWorld::onComponentAdded(Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    auto* rigid = dynamic_cast<RigidBody*>(&component);
    if (!collider && !rigid) return;
    GameObject& object = component.gameObject();
    // It goes at the end of this frame, before any step; a body now would outlive it.
    if (object.removing()) return;
    Body& b = bodyFor(object);
    if (collider && std::find(b.colliders.begin(), b.colliders.end(), collider) == b.colliders.end()) {
        b.colliders.push_back(collider); // its fixture is made at the next step, fields final
        collider->world_ = this;
    }
    if (rigid && !b.rigid) {
        b.rigid = rigid;
        b.body->SetType(bodyTypeOf(rigid));
        rigid_.push_back(&b);
    }
    queueChanged(b);
}

void PhysicsWorld::onActivityChanged(GameObject& object, bool activeNow) {
    Body* b = find(object.handle());
    if (!b) return;
    {
        Muted muted(muted_);
        b->body->SetEnabled(activeNow);
    }
    b->synced = false; // it may have been moved while away
    queueChanged(*b);
    if (activeNow) return;
    ObjectHandle h = object.handle();
    endContacts([h](const Touch& t) { return t.involves(h); });
}

void PhysicsWorld::onRemoving(GameObject& object) {
    ObjectHandle h = object.handle();
    auto it = bodies_.find(h);
    if (it == bodies_.end()) return;
    std::unique_ptr<Body> b = std::move(it->second);
    bodies_.erase(it);
    if (b->queued) std::erase(toSync_, b.get());
    if (b->rigid) std::erase(rigid_, b.get());
    object.watchTransform(nullptr);
    for (Collider* c : b->colliders) {
        leaveQuery(*c, false);
        c->fixture_ = nullptr;
        c->world_ = nullptr;
    }
    {
        Muted muted(muted_);
        world_->DestroyBody(b->body);
    }
    endContacts([h](const Touch& t) { return t.involves(h); });
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (Body* b = find(collider.gameObject().handle())) queueChanged(*b);
}

void PhysicsWorld::applyEnabled(Collider& collider) {
    if (collider.enabled) return; // the fixture comes back at the next step
    {
        Muted muted(muted_);
        destroyFixture(collider);
    }
    leaveQuery(collider, false);
    std::uint64_t serial = collider.serial();
    endContacts([serial](const Touch& t) { return t.involves(serial); });
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    std::uint64_t x = a.serial(), y = b.serial();
    return contacts_.contains(TouchKey{std::min(x, y), std::max(x, y)});
}

bool PhysicsWorld::wantsQuery(const Body& b, const Collider& c, const ColliderShape& shape) const {
    return c.queried_ && c.isTrigger && shape.kind == ColliderShape::Kind::Circle && !b.rigid;
}

void PhysicsWorld::leaveQuery(Collider& c, bool reportEnds) {
    if (!c.inQuery_) return;
    c.inQuery_ = false;
    auto it =
        std::find_if(queried_.begin(), queried_.end(), [&c](const Queried& q) { return q.collider == &c; });
    if (it == queried_.end()) return;
    if (reportEnds && muted_ == 0)
        for (const Touch& t : it->touching)
            events_.push_back({t, false});
    queried_.erase(it);
}

void PhysicsWorld::gatherCandidates() {
    candidates_.clear();
    // Box2D pairs a static body's fixture only with those of dynamic bodies, and only the
    // bodies with a RigidBody can be dynamic.
    for (Body* b : rigid_) {
        b2Body* body = b->body;
        if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Candidate k;
            k.fixture = f;
            k.category = f->GetFilterData().categoryBits;
            k.mask = f->GetFilterData().maskBits;
            const b2Shape& shape = *f->GetShape();
            if (shape.GetType() == b2Shape::e_circle) {
                const auto& circle = static_cast<const b2CircleShape&>(shape);
                b2Vec2 p = b2Mul(xf, circle.m_p);
                k.x = p.x, k.y = p.y, k.radius = circle.m_radius, k.circle = true;
            } else {
                // Any other shape by the circle around its box; near it Box2D's test decides.
                b2AABB box;
                shape.ComputeAABB(&box, xf, 0);
                b2Vec2 c = box.GetCenter(), e = box.GetExtents();
                k.x = c.x, k.y = c.y, k.radius = e.Length(), k.circle = false;
            }
            candidates_.push_back(k);
        }
    }
}

void PhysicsWorld::queryStep() {
    if (queried_.empty()) return;
    gatherCandidates();
    for (Queried& q : queried_) {
        Collider& c = *q.collider;
        found_.clear();
        b2Body* body = q.body->body;
        if (c.fixture_ && body->IsEnabled()) {
            const auto& range = static_cast<const b2CircleShape&>(*c.fixture_->GetShape());
            const b2Transform& xf = body->GetTransform();
            b2Vec2 centre = b2Mul(xf, range.m_p);
            std::uint16_t category = c.builtLayer_.bit, mask = c.builtMask_.bits;
            for (const Candidate& k : candidates_) {
                // Box2D's default filter (the engine sets no groups).
                if ((mask & k.category) == 0 || (category & k.mask) == 0) continue;
                double dx = double(k.x) - centre.x, dy = double(k.y) - centre.y;
                double d2 = dx * dx + dy * dy, reach = double(k.radius) + range.m_radius;
                // Clearly apart or clearly overlapping; only a pair within a hair of touching
                // needs Box2D's own test, whose rounding decides it.
                constexpr double kHair = 1e-3;
                if (d2 > (reach + kHair) * (reach + kHair)) continue;
                bool touching = k.circle && d2 < (reach - kHair) * (reach - kHair);
                if (!touching) {
                    b2Body* other = k.fixture->GetBody();
                    const b2Shape& shape = *k.fixture->GetShape();
                    // Box2D's circle contacts put a polygon or edge first; two circles test
                    // the same either way round.
                    touching = k.circle ? b2TestOverlap(&range, 0, &shape, 0, xf, other->GetTransform())
                                        : b2TestOverlap(&shape, 0, &range, 0, other->GetTransform(), xf);
                }
                if (!touching) continue;
                if (Collider* o = colliderOf(k.fixture)) found_.push_back(Touch::between(c, *o, true));
            }
            std::sort(found_.begin(), found_.end(),
                      [](const Touch& x, const Touch& y) { return x.key < y.key; });
        }
        // Both lists in key order: what is only in the old one ended, what is only in the new
        // one began.
        std::size_t i = 0, j = 0;
        while (i < q.touching.size() || j < found_.size()) {
            if (j == found_.size() || (i < q.touching.size() && q.touching[i].key < found_[j].key))
                events_.push_back({q.touching[i++], false});
            else if (i == q.touching.size() || found_[j].key < q.touching[i].key)
                events_.push_back({found_[j++], true});
            else
                ++i, ++j;
        }
        q.touching.swap(found_);
    }
}

void PhysicsWorld::destroyFixture(Collider& collider) {
    if (!collider.fixture_) return;
    collider.fixture_->GetBody()->DestroyFixture(collider.fixture_);
    collider.fixture_ = nullptr;
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(const Time& time) {
    float dt = time.deltaTime;
    if (!(dt > 0) || !std::isfinite(dt)) return;

    // Only what may have changed since the last step: the rest of the bodies are as they were.
    for (Body* b : rigid_)
        queue(*b);
    scene_.takeMoved([this](GameObject& o) { queueMoved(o); });
    lastSynced_ = 0;
    for (Body* b : toSync_) {
        b->queued = false;
        GameObject* o = b->object.resolve();
        if (!o) continue;
        bool active = o->activeInHierarchy();
        if (b->body->IsEnabled() != active) {
            b->body->SetEnabled(active);
            b->synced = false;
        }
        if (!active) continue; // brought up to date when activated
        syncToBody(*b, *o);
        ++lastSynced_;
    }
    toSync_.clear();

    int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
    for (int i = 0; i < steps; ++i) {
        // Box2D tests its pairs against the bodies as they stand when its step begins.
        queryStep();
        world_->Step(dt / steps, kVelocityIterations, kPositionIterations);
    }

    for (Body* b : rigid_)
        if (GameObject* o = b->object.resolve(); o && o->activeInHierarchy()) syncFromBody(*b, *o);

    // Events last: handlers may create and remove bodies, so no loop above is still running.
    deliverStep();
}

void PhysicsWorld::syncToBody(Body& b, GameObject& object) {
    // A body queued only because it has a RigidBody: nothing wrote its object's transform or
    // its colliders (every such write queues it as changed), so its shapes are as built and
    // its object stands where the last step left it.
    bool fresh = b.changed || !b.synced;
    b.changed = false;
    if (fresh) {
        Vec3 scale = object.lossyScale();
        for (Collider* c : b.colliders)
            syncCollider(b, *c, scale);
    }

    Vec2 p = fresh ? object.position().xy() : b.position;
    float r = fresh ? object.rotation() : b.rotation;
    RigidBody* rb = b.rigid;
    // A body turned kinematic (or back) since the last step.
    if (b2BodyType want = bodyTypeOf(rb); b.body->GetType() != want) b.body->SetType(want);
    bool frozen = rb && rb->positionFrozen();
    bool moved = !b.synced || p != b.position || r != b.rotation;
    // Solid contacts may have pushed a frozen body during the last step; put it back.
    if (frozen && !moved) {
        b2Vec2 at = b.body->GetPosition();
        moved = at.x != p.x || at.y != p.y;
    }
    if (moved && finite(p) && std::isfinite(r)) b.body->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
    b.synced = true;
    b.position = p;
    b.rotation = r;

    if (!rb) return;
    Vec2 v = frozen || !finite(rb->velocity) ? Vec2{} : rb->velocity;
    b.body->SetLinearVelocity(b2Vec2(v.x, v.y));
    b.body->SetLinearDamping(std::max(0.0f, finiteOr(rb->linearDamping, 0)));
    b.body->SetGravityScale(frozen ? 0 : finiteOr(rb->gravityScale, 0));
    b.body->SetFixedRotation(rb->rotationFrozen());
    if (rb->rotationFrozen()) b.body->SetAngularVelocity(0);
}

void PhysicsWorld::syncCollider(Body& b, Collider& c, Vec3 worldScale) {
    if (!c.enabled) {
        // Written directly rather than through setEnabled: the step's comparison reports
        // the exits.
        destroyFixture(c);
        leaveQuery(c, true);
        return;
    }
    ColliderShape want = c.shapeFor(worldScale);
    bool byQuery = wantsQuery(b, c, want);
    bool sameFilter = c.layer == c.builtLayer_ && c.collidesWith == c.builtMask_;
    if (c.fixture_ && want == c.built_ && c.isTrigger == c.builtTrigger_ && byQuery == c.inQuery_) {
        if (sameFilter) return;
        if (byQuery) {
            // The query reads the filter at every step; Box2D's stays shut.
            c.builtLayer_ = c.layer;
            c.builtMask_ = c.collidesWith;
            return;
        }
        b2Filter filter;
        filter.categoryBits = c.layer->bit;
        filter.maskBits = c.collidesWith->bits;
        c.fixture_->SetFilterData(filter); // contacts it now filters out end at the next step
        // Box2D looks for the pairs a new filter allows only once something moved; putting
        // the body where it is makes that happen at the coming step.
        b2Body* body = c.fixture_->GetBody();
        body->SetTransform(body->GetPosition(), body->GetAngle());
        c.builtLayer_ = c.layer;
        c.builtMask_ = c.collidesWith;
        return;
    }
    // Resized, rescaled or turned trigger: a new fixture. The pair set is keyed by collider,
    // not fixture, so contacts that go on through the change stay contacts.
    destroyFixture(c);
    // A queried trigger that stays queried keeps what it touches: the new fixture is found
    // by the next query, so contacts that go on through the change stay contacts.
    if (!byQuery || !want.valid) leaveQuery(c, true);
    if (!want.valid) return;

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (want.kind == ColliderShape::Kind::Box) {
        box.SetAsBox(want.halfSize.x, want.halfSize.y, b2Vec2(want.center.x, want.center.y), 0);
        def.shape = &box;
    } else {
        circle.m_radius = want.radius;
        circle.m_p.Set(want.center.x, want.center.y);
        def.shape = &circle;
    }
    def.density = 1;
    def.isSensor = c.isTrigger;
    def.filter.categoryBits = byQuery ? 0 : c.layer->bit;
    def.filter.maskBits = byQuery ? 0 : c.collidesWith->bits;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixture_ = b.body->CreateFixture(&def);
    c.built_ = want;
    c.builtTrigger_ = c.isTrigger;
    c.builtLayer_ = c.layer;
    c.builtMask_ = c.collidesWith;
    if (byQuery && !c.inQuery_) {
        c.inQuery_ = true;
        queried_.push_back({&c, &b, {}});
    }
}

void PhysicsWorld::syncFromBody(Body& b, GameObject& object) {
    RigidBody& rb = *b.rigid;
    if (!rb.positionFrozen()) {
        b2Vec2 p = b.body->GetPosition();
        object.setPosition({p.x, p.y, object.position().z});
    }
    if (!rb.rotationFrozen()) {
        float angle = b.body->GetAngle();
        // Only a turn Box2D made is written back; re-deriving an unchanged angle would
        // nudge the object's rotation by rounding every frame.
        if (angle != b.rotation * kDegToRad) {
            GameObject* parent = object.parent();
            object.localRotation = angle / kDegToRad - (parent ? parent->rotation() : 0.0f);
        }
    }
    b2Vec2 v = b.body->GetLinearVelocity();
    rb.velocity = rb.positionFrozen() ? Vec2{} : Vec2{v.x, v.y};
    b.position = object.position().xy();
    b.rotation = object.rotation();
}

// ---- delivery ------------------------------------------------------------------------------

void PhysicsWorld::deliverStep() {
    // The pairs that go on are those begun before this step; only pairs that someone on
    // either side hears the Stay moment of are worth a call.
    stays_.clear();
    const ContactSet::Changes& changes = contacts_.apply(events_);
    contacts_.forEachBegun([this](const Touch& t) {
        GameObject* a = t.objectA.resolve();
        GameObject* b = t.objectB.resolve();
        if (a && b && (a->hearsStay() || b->hearsStay())) stays_.push_back(t);
    });
    pendingExits_.insert(pendingExits_.end(), changes.exits.begin(), changes.exits.end());
    flushExits();
    for (const Touch& t : changes.enters)
        // An earlier handler may have switched one side off; then this pair never began.
        if (contacts_.begin(t)) deliver(t, ContactPhase::Enter);
    for (const Touch& t : stays_)
        if (contacts_.contains(t)) deliver(t, ContactPhase::Stay);
}

template <class Pred> void PhysicsWorld::endContacts(Pred pred) {
    // Box2D forgets the pairs it ends this way; so do the queries, to find them anew.
    for (Queried& q : queried_)
        std::erase_if(q.touching, pred);
    contacts_.takeIf(pred, pendingExits_);
    flushExits();
}

void PhysicsWorld::deliver(const Touch& touch, ContactPhase phase) {
    {
        DeliveryScope scope(delivering_);
        sendContact(touch, phase);
    }
    flushExits();
}

void PhysicsWorld::flushExits() {
    if (delivering_ > 0) return; // after the event being delivered now
    // Exit handlers may end more contacts; those join the end of the queue.
    for (std::size_t i = 0; i < pendingExits_.size(); ++i) {
        Touch t = pendingExits_[i];
        DeliveryScope scope(delivering_);
        sendContact(t, ContactPhase::Exit);
    }
    pendingExits_.clear();
}

} // namespace engine

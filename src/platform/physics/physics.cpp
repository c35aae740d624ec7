/*
 * Runs rigid bodies on Bullet in fixed steps and reports trigger overlaps. Components only
 * register their ids and set a dirty flag; the next step turns the ids into Bullet objects in one
 * go, giving each collider to the nearest body at or above its object. A step then pushes poses
 * and velocities into Bullet, advances it once, writes the results back to the objects and
 * compares trigger overlaps with those of the step before to send enter and exit calls. Bullet
 * objects carry the index of their record, so the record vectors must keep their order between
 * rebuilds.
 */
#include "platform/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tl {

namespace {

// Bullet's pools hold 4096 contact pairs (4 MB, all touched when made); the game has a
// few dozen bodies. Past the pools Bullet allocates, so a crowded moment still works.
btDefaultCollisionConstructionInfo pools_for_a_few_bodies() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

// A long frame runs at most this many steps; the rest of its time is dropped, so that a
// stall never turns into a spiral of ever longer frames.
constexpr int kMaxStepsPerFrame = 8;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The Quat constructor takes w first, while Bullet takes and stores it last.
Quat from_bt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Which records a Bullet object stands for (kept in its user indexes).
enum RecordKind { kSoloCollider = 0, kBody = 1 };

// Broadphase groups: triggers pair with nothing while stepping (they are queried after
// each step instead); fixed colliders and kinematic bodies do not test each other.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAll = btBroadphaseProxy::AllFilter;

// Bakes the object's scale into the shape, since a Bullet transform holds only rotation and
// position. A mirrored (negative) scale counts by its size, and the 1e-4 floors keep a flat or
// zero-sized collider from becoming a degenerate shape.
std::unique_ptr<btCollisionShape> make_shape(const Collider& c, const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    switch (c.shape()) {
        case Collider::Shape::Box: {
            // Bullet wants half extents: a size of 2 at scale -3 gives 2 * 3 * 0.5 = 3.
            const Vec3 half = glm::max(static_cast<const BoxCollider&>(c).size() * s * 0.5f, Vec3(1e-4f));
            return std::make_unique<btBoxShape>(bt(half));
        }
        case Collider::Shape::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 3) gives 1.5.
            const float r = static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z});
            return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
        }
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = static_cast<int>(cap.axis());
            // Length scales along the capsule's own axis, thickness by the larger of the other
            // two. With radius 0.5, height 2, axis Y and scale (1, 3, 2), along is 3 and across is
            // 2, so the radius becomes 1.
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(cap.radius() * across, 1e-4f);
            // Bullet's height leaves out the caps, ours includes them: 2 * 3 - 2 * 1 = 4 in the
            // example above. A capsule shorter than its two caps ends up as a sphere of radius r.
            const float cylinder = std::max(cap.height() * along - 2 * r, 0.0f);
            switch (cap.axis()) {
                case CapsuleCollider::Axis::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
                case CapsuleCollider::Axis::Y: return std::make_unique<btCapsuleShape>(r, cylinder);
                case CapsuleCollider::Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
        }
    }
    return nullptr;
}

// The place of a collider's shape in the world: its centre through the object's transform.
btTransform shape_transform(const Object& o, const Collider& c) {
    return btTransform(bt(o.rotation()), bt(o.transform_point(c.center())));
}

// An unordered pair of colliders, stored in one fixed order so that equality works whichever side
// found the overlap.
struct PairKey {
    SlotId a, b;  // colliders; a is the lesser
    bool operator==(const PairKey&) const = default;
};

// Two triggers that overlap find each other in both directions; slots 7 and 3 give the key {3, 7}
// either way, so the pair is recorded once. The generation breaks the tie when the indexes are
// equal.
PairKey make_key(SlotId x, SlotId y) {
    const bool less = x.index < y.index || (x.index == y.index && x.generation < y.generation);
    return less ? PairKey{x, y} : PairKey{y, x};
}

}  // namespace

// Owns everything handed to Bullet, which itself keeps only raw pointers. Members are destroyed in
// reverse order, so the dynamics world goes before the solver, broadphase, dispatcher and
// configuration it points to; keep that declaration order.
struct Physics::World {
    struct ColliderRec {
        SlotId collider;
        Ref<Object> object;
        bool trigger = false;
        Vec3 scale{1};
        int body = -1;  // the body it belongs to, or -1
        // Declared before solo so that it outlives the object using it; for a collider in a body,
        // the body's compound shape borrows it instead.
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> solo;  // triggers and colliders without a body
    };
    struct BodyRec {
        SlotId rigidbody;
        Ref<Object> object;
        bool kinematic = false;
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        // Runs parallel to the compound's child list: child i of the shape is
        // colliders[children[i]]. That is how a contact with a body is traced back to one
        // collider.
        std::vector<int> children;  // collider record of each compound child
        // The pose that object and Bullet body last agreed on. A difference from it at the start
        // of a step means that something else moved the object.
        Vec3 synced_position{0};
        Quat synced_rotation{1, 0, 0, 0};
    };

    btDefaultCollisionConfiguration config{pools_for_a_few_bodies()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<SlotId> body_ids, collider_ids;  // registered, in the order they came
    std::vector<BodyRec> bodies;
    std::vector<ColliderRec> colliders;
    std::vector<PairKey> touching;  // trigger overlaps of the last step, in the order they began

    ~World() { clear(); }

    // Objects leave the Bullet world before they are freed, as it would otherwise hold dangling
    // pointers. Bodies go before colliders because their compound shapes point to shapes the
    // collider records own. The ids and the touching list stay, so a rebuild neither forgets
    // registrations nor repeats enter reports.
    void clear() {
        for (auto& b : bodies) world.removeRigidBody(b.body.get());
        for (auto& c : colliders)
            if (c.solo) world.removeCollisionObject(c.solo.get());
        bodies.clear();
        colliders.clear();
    }

    int collider_record(SlotId id) const {
        for (size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i].collider == id) return static_cast<int>(i);
        return -1;
    }
};

Physics* physics_of(const Component& component) {
    auto* p = component.object().engine().find_system<Physics>();
    assert(p && "physics components need the physics service");
    return p;
}

Physics::Physics() : world_(std::make_unique<World>()) {}
Physics::~Physics() = default;

// Registering and unregistering touch only the id lists and the flag. The records stay as they are
// until the next step, so many changes cost one rebuild, and trigger callbacks can enable or
// disable components while the records are being read.
void Physics::add(Rigidbody& body) {
    world_->body_ids.push_back(body.id());
    dirty_ = true;
}

void Physics::remove(Rigidbody& body) {
    auto& ids = world_->body_ids;
    ids.erase(std::remove(ids.begin(), ids.end(), body.id()), ids.end());
    dirty_ = true;
}

void Physics::add(Collider& collider) {
    world_->collider_ids.push_back(collider.id());
    dirty_ = true;
}

void Physics::remove(Collider& collider) {
    auto& ids = world_->collider_ids;
    ids.erase(std::remove(ids.begin(), ids.end(), collider.id()), ids.end());
    dirty_ = true;
}

// Only ever raises busy, so what was set before stands. A pending rebuild counts as work, because
// the records do not yet match the registered components.
void Physics::rest(Rest& rest) const {
    if (dirty_) {
        rest.busy = true;
        return;
    }
    for (const World::BodyRec& b : world_->bodies)
        if (!b.kinematic && b.body && b.body->isActive() && b.object && b.object->active_in_hierarchy()) {
            rest.busy = true;
            return;
        }
}

void Physics::fixed_update() {
    accumulator_ += engine().time().delta_time;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short of kStep. Time
    // is taken off even for steps past the limit: a frame worth 12 steps runs 8 and drops the
    // other 4.
    while (accumulator_ >= kStep - 1e-7) {
        accumulator_ -= kStep;
        if (steps++ < kMaxStepsPerFrame) step();
    }
    // A step taken within the tolerance can leave a tiny negative rest.
    if (accumulator_ < 0) accumulator_ = 0;
}

// Rebuilds every record and Bullet object from the registered ids. Body records must come first,
// since colliders look up their body among them, and collider records must be complete before the
// compound shapes are filled from them. Velocities survive because they live in the Rigidbody and
// are set again in each step.
void Physics::rebuild() {
    dirty_ = false;
    World& w = *world_;
    Engine& e = engine();
    w.clear();

    std::unordered_map<uint32_t, int> body_of_object;  // object slot index -> body record
    for (SlotId id : w.body_ids) {
        auto* rb = static_cast<Rigidbody*>(e.component_at(id));
        if (!rb) continue;
        World::BodyRec rec;
        rec.rigidbody = id;
        rec.object = rb->object();
        rec.kinematic = rb->is_kinematic();
        body_of_object[rb->object().id().index] = static_cast<int>(w.bodies.size());
        w.bodies.push_back(std::move(rec));
    }

    for (SlotId id : w.collider_ids) {
        auto* c = static_cast<Collider*>(e.component_at(id));
        if (!c) continue;
        World::ColliderRec rec;
        rec.collider = id;
        rec.object = c->object();
        rec.trigger = c->is_trigger();
        rec.scale = c->object().lossy_scale();
        rec.shape = make_shape(*c, rec.scale);
        // Walks from the collider's own object towards the root and stops at the first body, so
        // with nested bodies the nearest one gets the collider. The map is keyed by slot index
        // alone, hence the check that the record really means this object.
        for (const Object* o = &c->object(); o; o = o->parent()) {
            auto it = body_of_object.find(o->id().index);
            if (it != body_of_object.end() && w.bodies[static_cast<size_t>(it->second)].object.get() == o) {
                rec.body = it->second;
                break;
            }
        }
        w.colliders.push_back(std::move(rec));
    }

    for (size_t bi = 0; bi < w.bodies.size(); ++bi) {
        World::BodyRec& b = w.bodies[bi];
        Object& o = *b.object;
        auto& rb = *static_cast<Rigidbody*>(e.component_at(b.rigidbody));
        const Vec3 pos = o.position();
        const Quat rot = o.rotation();
        const Quat inv = glm::inverse(rot);
        b.shape = std::make_unique<btCompoundShape>();
        for (size_t ci = 0; ci < w.colliders.size(); ++ci) {
            World::ColliderRec& c = w.colliders[ci];
            // Triggers are left out of the compound so that they add neither contacts nor inertia;
            // they get an object of their own below, even under a body.
            if (c.body != static_cast<int>(bi) || c.trigger) continue;
            const auto& col = *static_cast<Collider*>(e.component_at(c.collider));
            const Object& co = *c.object;
            // Expresses the collider's place in the body's frame. For an unturned body at (5, 0,
            // 0), a centre at (5, 2, 0) becomes (0, 2, 0). Scale is already in the transformed
            // point and in the shape.
            const btTransform local(bt(glm::normalize(inv * co.rotation())), bt(inv * (co.transform_point(col.center()) - pos)));
            b.shape->addChildShape(local, c.shape.get());
            b.children.push_back(static_cast<int>(ci));
        }
        // Bullet treats mass 0 as immovable, which suits a kinematic body; the floor keeps a
        // dynamic body with no mass from turning into one.
        const float mass = b.kinematic ? 0.0f : std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        // No inertia: no contact can turn the body.
        if (!b.kinematic && !rb.freeze_rotation() && b.shape->getNumChildShapes() > 0)
            b.shape->calculateLocalInertia(mass, inertia);
        // There is no motion state: step() copies poses in both directions itself.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
        info.m_startWorldTransform = btTransform(bt(rot), bt(pos));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kBody);
        b.body->setUserIndex2(static_cast<int>(bi));
        // The body never falls asleep, so velocities and gravity set in a later step always take
        // effect.
        b.body->setActivationState(DISABLE_DEACTIVATION);
        // Must be set before the body is added, or Bullet would give it the world's gravity.
        // Gravity is set per body in each step instead.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.kinematic) {
            b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // All bits are set in kAll, so the xor clears the named groups. Bullet pairs two
            // objects only when each one's mask accepts the other's group.
            w.world.addRigidBody(b.body.get(), kKinematicGroup, kAll ^ (kStaticGroup | kKinematicGroup | kTriggerGroup));
        } else {
            w.world.addRigidBody(b.body.get(), kDynamicGroup, kAll ^ kTriggerGroup);
        }
        b.synced_position = pos;
        b.synced_rotation = rot;
    }

    for (size_t ci = 0; ci < w.colliders.size(); ++ci) {
        World::ColliderRec& c = w.colliders[ci];
        // A solid collider in a body is already part of its compound; a second object would
        // collide with that body.
        if (c.body >= 0 && !c.trigger) continue;
        const auto& col = *static_cast<Collider*>(e.component_at(c.collider));
        c.solo = std::make_unique<btCollisionObject>();
        c.solo->setCollisionShape(c.shape.get());
        c.solo->setWorldTransform(shape_transform(*c.object, col));
        c.solo->setUserIndex(kSoloCollider);
        c.solo->setUserIndex2(static_cast<int>(ci));
        c.solo->setActivationState(DISABLE_DEACTIVATION);
        if (c.trigger) {
            // Without a contact response, an overlap pushes nothing.
            c.solo->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            w.world.addCollisionObject(c.solo.get(), kTriggerGroup, kTriggerGroup);
        } else {
            c.solo->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            w.world.addCollisionObject(c.solo.get(), kStaticGroup, kAll ^ (kStaticGroup | kKinematicGroup | kTriggerGroup));
        }
    }

    // Overlaps whose colliders are gone end without a report.
    std::erase_if(w.touching, [&w](const PairKey& k) { return w.collider_record(k.a) < 0 || w.collider_record(k.b) < 0; });
}

// One fixed step. The order matters: rebuild first, then move the game's changes into Bullet,
// simulate, write back, and report triggers last, when objects and records show the same moment.
void Physics::step() {
    World& w = *world_;
    Engine& e = engine();
    for (const auto& c : w.colliders) {
        const Object* o = c.object.get();
        // Scale is baked into the shapes, so a change of scale calls for new ones.
        if (o && o->lossy_scale() != c.scale) dirty_ = true;
    }
    if (dirty_) rebuild();
    const float dt = kStep;

    for (auto& b : w.bodies) {
        Object* o = b.object.get();
        auto* rb = static_cast<Rigidbody*>(e.component_at(b.rigidbody));
        if (!o || !rb) continue;
        const Vec3 pos = o->position();
        const Quat rot = o->rotation();
        // The absolute dot product is used because q and -q are the same rotation; near 1 means
        // unturned.
        const bool moved = glm::any(glm::greaterThan(glm::abs(pos - b.synced_position), Vec3(1e-6f))) ||
                           std::abs(glm::dot(rot, b.synced_rotation)) < 1 - 1e-7f;
        if (b.kinematic || moved) {
            const btTransform t(bt(rot), bt(pos));
            b.body->setWorldTransform(t);
            // A kinematic body keeps its previous place, from which the world works out
            // how fast it moved; a dynamic one is simply put there.
            if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
            b.synced_position = pos;
            b.synced_rotation = rot;
        }
        if (!b.kinematic) {
            // Pending pushes join the velocity before drag is applied. The clamp stops strong drag
            // from reversing the motion: with dt 0.02, drag 5 keeps 0.9 of the speed, while drag
            // 60 would give -0.2 and is held at 0.
            Vec3 v = rb->velocity_ + rb->pending_velocity_ + rb->pending_acceleration_ * dt;
            Vec3 av = rb->freeze_rotation() ? Vec3(0) : rb->angular_velocity_;
            v *= std::clamp(1.0f - rb->drag() * dt, 0.0f, 1.0f);
            av *= std::clamp(1.0f - rb->angular_drag() * dt, 0.0f, 1.0f);
            b.body->setLinearVelocity(bt(v));
            b.body->setAngularVelocity(bt(av));
            b.body->setGravity(bt(rb->use_gravity() ? gravity_ : Vec3(0)));
        }
        // Cleared for kinematic bodies too, and within the first step, so that a push counts once
        // when a frame runs several steps.
        rb->pending_velocity_ = Vec3(0);
        rb->pending_acceleration_ = Vec3(0);
    }
    // Moves triggers and fixed colliders to where their objects are now. The bounding box is
    // refreshed as well, because contactTest finds its candidates through the broadphase and would
    // search at the old place.
    auto sync_solos = [&] {
        for (auto& c : w.colliders) {
            if (!c.solo) continue;
            const Object* o = c.object.get();
            const auto* col = static_cast<Collider*>(e.component_at(c.collider));
            if (!o || !col) continue;
            c.solo->setWorldTransform(shape_transform(*o, *col));
            w.world.updateSingleAabb(c.solo.get());
        }
    };
    sync_solos();

    // With zero substeps Bullet advances exactly once by dt and keeps no time of its own;
    // fixed_update() does the dividing.
    w.world.stepSimulation(dt, 0, dt);
    ++steps_;

    for (auto& b : w.bodies) {
        if (b.kinematic) continue;
        Object* o = b.object.get();
        auto* rb = static_cast<Rigidbody*>(e.component_at(b.rigidbody));
        if (!o || !rb) continue;
        const btTransform& t = b.body->getWorldTransform();
        o->set_position(from_bt(t.getOrigin()));
        o->set_rotation(glm::normalize(from_bt(t.getRotation())));
        // Read back from the object, not from Bullet, so that rounding on the way through the
        // object's transform does not look like a move in the next step.
        b.synced_position = o->position();
        b.synced_rotation = o->rotation();
        rb->velocity_ = from_bt(b.body->getLinearVelocity());
        rb->angular_velocity_ = from_bt(b.body->getAngularVelocity());
    }
    // Triggers riding on bodies follow them to where the step left them.
    sync_solos();
    dispatch_triggers();
}

namespace {

// Gathers what touches one trigger. An object can appear several times, once per contact point;
// dispatch_triggers() removes the repeats.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;  // object, compound child or -1

    OverlapCollector() {
        // A trigger's own mask accepts only the trigger group, so the query has to carry that
        // group to see other triggers, and the rest to see solid objects.
        m_collisionFilterGroup = kAll;
        m_collisionFilterMask = kAll;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are close but still apart; only a distance of zero or
        // less is an overlap.
        if (cp.getDistance() > 0) return 0;
        // The trigger may arrive on either side of the result.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
        hits.emplace_back(other->getCollisionObject(), other->m_index);
        return 0;
    }
};

// Goes by index and reads the size afresh each time, because a callback may add or remove
// components. One that its id no longer leads to is skipped.
void tell_components(Object& target, Object& other, bool entered) {
    Engine& e = target.engine();
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (e.component_at(c->id()) != c) continue;
        if (entered) {
            c->on_trigger_enter(other);
        } else {
            c->on_trigger_exit(other);
        }
    }
}

}  // namespace

// Collects the overlaps of this moment, compares them with the last step's and reports the
// difference. If touching holds {A, B} and now holds {B, C}, then A is reported as left, C as
// entered, and B stays silent.
void Physics::dispatch_triggers() {
    World& w = *world_;
    std::vector<PairKey> now;
    for (size_t ci = 0; ci < w.colliders.size(); ++ci) {
        const World::ColliderRec& c = w.colliders[ci];
        if (!c.trigger || !c.solo) continue;
        OverlapCollector found;
        found.self = c.solo.get();
        w.world.contactTest(c.solo.get(), found);
        for (auto [obj, child] : found.hits) {
            int other = -1;
            if (obj->getUserIndex() == kSoloCollider) {
                other = obj->getUserIndex2();
            } else {
                const auto& body = w.bodies[static_cast<size_t>(obj->getUserIndex2())];
                if (child >= 0 && child < static_cast<int>(body.children.size())) other = body.children[static_cast<size_t>(child)];
            }
            if (other < 0 || other == static_cast<int>(ci)) continue;
            const World::ColliderRec& o = w.colliders[static_cast<size_t>(other)];
            // A trigger ignores its own object and the other colliders of its own body. The test
            // for c.body >= 0 is needed because all colliders without a body share -1.
            if ((c.body >= 0 && o.body == c.body) || o.object == c.object) continue;
            const PairKey key = make_key(c.collider, o.collider);
            if (std::find(now.begin(), now.end(), key) == now.end()) now.push_back(key);
        }
    }

    std::vector<PairKey> left, entered;
    for (const PairKey& k : w.touching)
        if (std::find(now.begin(), now.end(), k) == now.end()) left.push_back(k);
    for (const PairKey& k : now)
        if (std::find(w.touching.begin(), w.touching.end(), k) == w.touching.end()) entered.push_back(k);
    // Overlaps keep the order in which they began.
    std::erase_if(w.touching, [&left](const PairKey& k) { return std::find(left.begin(), left.end(), k) != left.end(); });
    // The list is final before the first callback runs, so what callbacks do cannot disturb the
    // comparison.
    w.touching.insert(w.touching.end(), entered.begin(), entered.end());

    Engine& e = engine();
    // Looks both colliders up again for each pair, as an earlier callback may have removed one;
    // such a pair is dropped without a report. The references are tested again before the second
    // side is told, for the same reason.
    auto report = [&e](const PairKey& k, bool on) {
        auto* a = e.component_at(k.a);
        auto* b = e.component_at(k.b);
        if (!a || !b) return;
        Ref<Object> oa(a->object()), ob(b->object());
        tell_components(*oa, *ob, on);
        if (oa && ob) tell_components(*ob, *oa, on);
    };
    // Exits go out before enters, so a component moving from one trigger to another hears of the
    // old one first.
    for (const PairKey& k : left) report(k, false);
    for (const PairKey& k : entered) report(k, true);
}

}  // namespace tl

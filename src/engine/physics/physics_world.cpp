/*
 * Mirrors the registered colliders and bodies into two Bullet worlds, advances the dynamics and
 * answers ray casts from the query world. Step and Raycast both begin with SyncColliders, which
 * decides who takes part and refreshes shapes and poses. Step then syncs the bodies, simulates,
 * writes the poses back, moves the query objects carried by bodies and hands the overlapping
 * trigger pairs to the contacts. Everything shares the one WorldState from State(), and the
 * proxies' world flags must match what the Bullet worlds really hold.
 */
#include "engine/physics/physics_world.h"

#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_state.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

using namespace detail;

namespace detail {

constexpr int kPooledManifolds = 128;

// Also serves as a rebuild from Reset. No collider or body may still be in the old worlds, because
// their flags would then speak of worlds that are gone.
void WorldState::BuildWorlds() {
    // Torn down from the users to the used: Bullet keeps raw pointers, so each world goes before
    // its broadphase and dispatcher. The configuration is replaced further down, once both
    // dispatchers are gone.
    query.reset();
    queryBroadphase.reset();
    queryPairs.reset();
    queryDispatcher.reset();
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    // Bullet's pools hold 4096 contact manifolds and algorithms up front, 4 MB
    // for a world in which a ball touches a few triggers at a time; once a
    // pool is used up further ones come from the heap, so small pools cost
    // nothing but that.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledManifolds;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(btVector3(0, 0, 0)); // each body gets its own, see SyncBody
    // Static colliders are refreshed one by one when they move (see Place).
    dynamics->setForceUpdateAllAabbs(false);
    // The query world shares only the configuration with the dynamics world. With its own
    // broadphase, its objects never push anything in the simulation.
    queryDispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    queryPairs = std::make_unique<btNullPairCache>();
    queryBroadphase = std::make_unique<btDbvtBroadphase>(queryPairs.get());
    query =
        std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(), configuration.get());
}

// The first call from anywhere builds the state, so a collider constructed early needs no setup
// call. The reset hook calls State() again and so must not run before this initializer has
// returned.
WorldState& State() {
    static WorldState* state = [] {
        auto* s = new WorldState();
        s->BuildWorlds();
        // Registered with the state rather than by PhysicsSystem::Install, so
        // that gravity and contacts never leak from one world into the next.
        ResetHooks::Register("physics", [] { PhysicsWorld::Reset(); });
        return s;
    }();
    return *state;
}

// Only the sphere reads the radius; every other kind becomes a box from halfExtents.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& wanted) {
    if (wanted.kind == ColliderShape::Kind::Sphere)
        return std::make_unique<btSphereShape>(wanted.radius);
    return std::make_unique<btBoxShape>(ToBullet(wanted.halfExtents));
}

// The pose comparison is exact, so an object at rest costs no box update. An object outside the
// world just takes the pose, since adding it computes its box.
void Place(btCollisionWorld& world, btCollisionObject& object, bool isInWorld, const btTransform& pose) {
    if (isInWorld && object.getWorldTransform() == pose)
        return;
    object.setWorldTransform(pose);
    if (isInWorld)
        world.updateSingleAabb(&object);
}

// Does nothing for an object that is not in the world, so callers need not check first, even when
// queryObject was never created. The flag is what stops a second removal.
void LeaveQueryWorld(ColliderProxy& p) {
    if (p.isInQueryWorld)
        State().query->removeCollisionObject(p.queryObject.get());
    p.isInQueryWorld = false;
}

void LeaveDynamicsWorld(ColliderProxy& p) {
    if (p.isInDynamicsWorld)
        State().dynamics->removeCollisionObject(p.staticObject.get());
    p.isInDynamicsWorld = false;
}

void LeaveDynamicsWorld(BodyProxy& p) {
    if (p.isInWorld)
        State().dynamics->removeRigidBody(p.body.get());
    p.isInWorld = false;
}

} // namespace detail

namespace {

// An object scheduled for destruction stays until it goes at the end of the
// frame, like everything else about it.
bool IsLive(const Rigidbody* body) {
    const GameObject* go = body->gameObject();
    return go != nullptr && go->activeInHierarchy();
}

// Unlike a body, a collider also has its own enabled switch, and either that or an inactive object
// takes it out.
bool IsLive(const Collider* collider) {
    const GameObject* go = collider->gameObject();
    return collider->enabled() && go != nullptr && go->activeInHierarchy();
}

// Where a collider's shape sits: its centre through the object's transform,
// turned with the object.
btTransform ColliderPose(const Collider* collider, const ColliderShape& wanted) {
    // Only position and rotation go into the pose; the size lies in the shape. A local centre of
    // (0, 1, 0) on an unturned, unscaled object at (5, 0, 0) gives a pose at (5, 1, 0).
    const Transform* t = collider->transform();
    return Pose(t->TransformPoint(wanted.localCenter), t->rotation());
}

// Ray cast that skips colliders outside the layer mask.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, int layerMask)
        : ClosestRayResultCallback(from, to), mask(static_cast<std::uint32_t>(layerMask)) {}

    // Replaces Bullet's own group and mask test, so the object's layer alone decides, read at the
    // moment of the cast. With the default mask, layer 2 has its bit cleared and is passed over,
    // while layer 3 is tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* p = static_cast<const ColliderProxy*>(object->getUserPointer());
        if (p == nullptr || p->owner == nullptr || p->owner->gameObject() == nullptr)
            return false;
        const int layer = p->owner->gameObject()->layer;
        // The range check comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined.
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }

    std::uint32_t mask;
};

// Everything a trigger overlaps (touching counts).
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(const btCollisionObject* self) : self(self) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        // Bullet reports a gap as a positive distance and penetration as a negative one, so 0
        // still counts as an overlap.
        if (point.getDistance() > 0.0f)
            return 0.0f;
        // Bullet may hand over the two objects in either order, so the other one is found by
        // comparing with self.
        const btCollisionObject* other =
            wrap0->getCollisionObject() == self ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        if (other != self)
            hits.push_back(static_cast<ColliderProxy*>(other->getUserPointer()));
        return 0.0f;
    }

    const btCollisionObject* self;
    std::vector<ColliderProxy*> hits;
};

} // namespace

// The proxy must exist by now. Its index is the collider's slot in the list, which lets Unregister
// find it without a search.
void PhysicsWorld::Register(Collider* collider) {
    WorldState& s = State();
    collider->proxy->owner = collider;
    collider->proxy->index = s.colliders.size();
    s.colliders.push_back(collider);
}

void PhysicsWorld::Unregister(Collider* collider) {
    WorldState& s = State();
    ColliderProxy& p = *collider->proxy;
    // The Bullet objects must leave their worlds while the proxy still owns them, or the worlds
    // would keep dangling pointers.
    LeaveQueryWorld(p);
    LeaveDynamicsWorld(p);
    // The last entry fills the gap: removing slot 1 of 4 moves the entry from slot 3 to slot 1 and
    // updates its index. Removing the last entry just writes it over itself before the pop. List
    // order is therefore not stable.
    Collider* last = s.colliders.back();
    s.colliders[p.index] = last;
    last->proxy->index = p.index;
    s.colliders.pop_back();
    p.owner = nullptr;
}

void PhysicsWorld::Register(Rigidbody* body) {
    WorldState& s = State();
    body->proxy->owner = body;
    body->proxy->index = s.bodies.size();
    s.bodies.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    WorldState& s = State();
    BodyProxy& p = *body->proxy;
    LeaveDynamicsWorld(p);
    Rigidbody* last = s.bodies.back();
    s.bodies[p.index] = last;
    last->proxy->index = p.index;
    s.bodies.pop_back();
    p.owner = nullptr;
}

Vector3 PhysicsWorld::gravity() {
    return State().gravity;
}

// Only stores the value; the Bullet world's own gravity stays at zero.
void PhysicsWorld::SetGravity(Vector3 value) {
    State().gravity = value;
}

// Brings the Bullet objects of every collider in line with the components:
// which take part, their shapes and their poses as the transforms stand.
void PhysicsWorld::SyncColliders() {
    WorldState& s = State();
    // Bodies come first, because the collider loop reads their isSimulated and refills their
    // solidColliders.
    for (Rigidbody* body : s.bodies) {
        body->proxy->isSimulated = IsLive(body);
        body->proxy->solidColliders.clear();
    }
    for (Collider* collider : s.colliders) {
        ColliderProxy& p = *collider->proxy;
        p.isSimulated = IsLive(collider);
        p.body = nullptr;
        if (!p.isSimulated) {
            LeaveQueryWorld(p);
            LeaveDynamicsWorld(p);
            continue;
        }
        if (Rigidbody* body = collider->attachedRigidbody(); body && body->proxy->isSimulated)
            p.body = body;

        const ColliderShape wanted = collider->Shape();
        if (!p.shape || !SameShape(wanted, p.shapeUsed)) {
            // The Bullet objects hold a raw pointer to the old shape, so they leave both worlds
            // before it is replaced. They are added again below, with boxes computed from the new
            // shape.
            LeaveQueryWorld(p);
            LeaveDynamicsWorld(p);
            p.shape = MakeShape(wanted);
            if (p.queryObject)
                p.queryObject->setCollisionShape(p.shape.get());
            if (p.staticObject)
                p.staticObject->setCollisionShape(p.shape.get());
        }
        // Stored even when the shape was kept, because SameShape ignores localCenter and Step
        // later poses the collider from shapeUsed.
        p.shapeUsed = wanted;
        const btTransform pose = ColliderPose(collider, wanted);

        if (!p.queryObject) {
            p.queryObject = std::make_unique<btCollisionObject>();
            p.queryObject->setCollisionShape(p.shape.get());
            // The way back from a Bullet object to its proxy, used by the ray and overlap
            // callbacks.
            p.queryObject->setUserPointer(&p);
        }
        Place(*s.query, *p.queryObject, p.isInQueryWorld, pose);
        if (!p.isInQueryWorld) {
            s.query->addCollisionObject(p.queryObject.get());
            p.isInQueryWorld = true;
        }

        // Triggers must not block anything, and a body's solid colliders act through the body's
        // own shape, so neither stands in the dynamics world by itself. This also removes a static
        // object left from before the collider became a trigger or gained a body.
        if (collider->isTrigger || p.body != nullptr) {
            LeaveDynamicsWorld(p);
            if (p.body != nullptr && !collider->isTrigger)
                p.body->proxy->solidColliders.push_back(collider);
            continue;
        }
        if (!p.staticObject) {
            p.staticObject = std::make_unique<btCollisionObject>();
            p.staticObject->setCollisionShape(p.shape.get());
            p.staticObject->setUserPointer(&p);
            // Asleep, so the step's own box refresh passes it by.
            p.staticObject->setActivationState(ISLAND_SLEEPING);
        }
        Place(*s.dynamics, *p.staticObject, p.isInDynamicsWorld, pose);
        if (!p.isInDynamicsWorld) {
            // The filter leaves the static group out of the mask, so static colliders never pair
            // with each other.
            s.dynamics->addCollisionObject(p.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            p.isInDynamicsWorld = true;
        }
    }
}

void PhysicsWorld::Step(float dtSec) {
    WorldState& s = State();
    // With no time to advance, neither poses nor contacts change, and no trigger calls are made.
    if (dtSec <= 0.0f)
        return;
    // Must precede the bodies' sync, since it settles which bodies are simulated and gathers their
    // solid colliders.
    SyncColliders();
    for (Rigidbody* body : s.bodies) {
        if (body->proxy->isSimulated)
            SyncBody(body, dtSec);
        else {
            LeaveDynamicsWorld(*body->proxy);
            body->proxy->hasLastPose = false; // back later: start from wherever it is then
        }
    }
    // Zero substeps makes Bullet advance by exactly dtSec in one step, with no interpolation or
    // leftover time of its own.
    s.dynamics->stepSimulation(dtSec, 0);
    for (Rigidbody* body : s.bodies)
        if (body->proxy->isSimulated)
            WriteBack(body);

    // Colliders carried by bodies moved with them.
    for (Collider* collider : s.colliders) {
        ColliderProxy& p = *collider->proxy;
        if (p.isSimulated && p.body != nullptr)
            Place(*s.query, *p.queryObject, p.isInQueryWorld, ColliderPose(collider, p.shapeUsed));
    }

    // A contact needs a body on one side, so only the (few) colliders of
    // bodies are tested against the rest; a pair of two bodies is found from
    // both sides and counted once.
    std::vector<TriggerContacts::Pair> overlapping;
    for (Collider* collider : s.colliders) {
        ColliderProxy& p = *collider->proxy;
        if (!p.isSimulated || p.body == nullptr)
            continue;
        OverlapCallback overlaps(p.queryObject.get());
        s.query->contactTest(p.queryObject.get(), overlaps);
        // Several contact points can list the same collider more than once; contacts.Update folds
        // the repeats into one pair.
        for (const ColliderProxy* other : overlaps.hits) {
            if (other == nullptr || !other->isSimulated || other->owner == nullptr)
                continue;
            // At least one side must be a trigger; two solid colliders are left to the dynamics
            // world.
            if (!collider->isTrigger && !other->owner->isTrigger)
                continue;
            // A body's own colliders never touch each other.
            if (p.body == other->body)
                continue;
            overlapping.emplace_back(collider, other->owner);
        }
    }
    // Comes last, because the trigger callbacks may create or destroy colliders and so change the
    // lists looped over above.
    s.contacts.Update(overlapping, [](const Collider* c) { return c->proxy->isSimulated && IsLive(c); });
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
    const float length = direction.magnitude();
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f))
        return false;
    const float distance = std::min(maxDistance, Physics::kMaxRayLengthM);
    SyncColliders();
    const btVector3 from = ToBullet(origin);
    // Dividing by length makes the direction's scale irrelevant: direction (0, 0, 2) with distance
    // 10 is scaled by 5 and ends 10 units away. The default infinite distance has already been cut
    // to a finite one, so the end point can be computed.
    const btVector3 to = ToBullet(origin + direction * (distance / length));
    LayerRayCallback result(from, to, layerMask);
    State().query->rayTest(from, to, result);
    if (!result.hasHit())
        return false;
    if (hit != nullptr) {
        const auto* p = static_cast<const ColliderProxy*>(result.m_collisionObject->getUserPointer());
        hit->point = FromBullet(result.m_hitPointWorld);
        hit->normal = FromBullet(result.m_hitNormalWorld.normalized());
        // The fraction runs from 0 at the origin to 1 at the ray's end, so 0.3 of a 10 unit ray is
        // a distance of 3.
        hit->distance = result.m_closestHitFraction * distance;
        hit->hitCollider = p->owner;
    }
    return true;
}

void PhysicsWorld::Reset() {
    WorldState& s = State();
    s.contacts.Clear();
    s.gravity = kDefaultGravity;
    // Components that outlive the reset keep their Bullet objects, so the worlds are rebuilt only
    // when none of these is inside one. Registered but inactive components do not prevent it; they
    // join the new worlds at a later sync.
    const bool isInUse =
        std::any_of(
            s.colliders.begin(), s.colliders.end(),
            [](const Collider* c) { return c->proxy->isInQueryWorld || c->proxy->isInDynamicsWorld; }) ||
        std::any_of(s.bodies.begin(), s.bodies.end(), [](const Rigidbody* b) { return b->proxy->isInWorld; });
    if (!isInUse)
        s.BuildWorlds();
}

} // namespace engine

// The physics world on Bullet. Every collider in the world is one Bullet object, except a body's
// first solid collider, which is the body itself. Bullet steps once per fixed step with the step's
// length. Triggers take part in no broadphase pair: each step tests what overlaps them, so
// kinematic bodies meet static triggers too.
#include "platform/PhysicsWorld.h"

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/PhysicsEvents.h"
#include "platform/PhysicsSolid.h"
#include "platform/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

namespace {

void* CountedAlloc(size_t size) { return ::operator new(size); }
void CountedFree(void* p) { ::operator delete(p); }

// Bullet's allocations go through operator new, where the tests count them. Set before Bullet
// allocates anything, once for the process.
void RouteBulletAllocations() {
    // The static's initialiser runs once, so later worlds leave the allocator alone; switching it
    // while Bullet holds memory would free blocks through the wrong function.
    static const bool routed = [] {
        btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
        return true;
    }();
    (void)routed;
}

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Broadphase groups: static and kinematic objects meet only dynamic ones, triggers meet nothing;
// every object answers queries.
enum Group : int { kDynamic = 1, kFixed = 2, kTrigger = 4, kQuery = 8 };
constexpr int kQueryTargets = kDynamic | kFixed | kTrigger;

// AddObject and AddBody store the collider in the user pointer. It is null for a body without a
// solid collider, so callers must check.
Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

// The cast keeps the shift free of sign extension for a mask with the top bit set. Mask 5 takes
// layers 0 and 2.
bool InMask(int mask, int layer) { return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0; }

// Layer pairs the game switched off collide with nothing.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    // Keeps a reference to the world and asks it on each check, so a changed layer pair counts
    // without rebuilding objects. The world must outlive the dispatcher.
    LayerDispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return Layered(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return Layered(a, b) && btCollisionDispatcher::needsResponse(a, b);
    }

private:
    bool Layered(const btCollisionObject* a, const btCollisionObject* b) const {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        return ca == nullptr || cb == nullptr || !world_.IgnoresLayers(ca->GetNode().Layer(), cb->GetNode().Layer());
    }
    const PhysicsWorld& world_;
};

// A collider's solid read back from its Bullet object (PhysicsSolid.h); false for a body without one.
bool SolidOf(const btCollisionObject& object, PhysicsSolid& out) {
    const btCollisionShape* shape = object.getCollisionShape();
    btTransform pose = object.getWorldTransform();
    // AddBody makes a compound only to shift a single collider off the centre of mass, so child 0
    // is the whole solid and its offset must be added to the pose.
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() == 0) return false;
        pose = pose * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
    }
    out.center = FromBt(pose.getOrigin());
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out.sphere = true;
        out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
        return true;
    }
    // The empty shape of a body without a solid collider ends here.
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    out.sphere = false;
    for (int i = 0; i < 3; ++i) out.axis[i] = FromBt(pose.getBasis().getColumn(i));
    // MakeShape gives boxes a zero margin, so these are the exact scaled half extents.
    out.half = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    return true;
}

// Collects the colliders of the mask's layers whose solids overlap (or touch) the query's.
struct OverlapCallback final : btBroadphaseAabbCallback {
    OverlapCallback(const PhysicsSolid& query, const btCollisionObject* self, int mask, std::vector<Collider*>& out)
        : query_(query), self_(self), mask_(mask), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Leaves out the querying object itself and bodies without a solid collider, whose filter
        // mask is 0.
        if (object == self_ || (proxy->m_collisionFilterMask & kQuery) == 0) return true;
        Collider* c = ColliderOf(object);
        PhysicsSolid solid;
        if (c == nullptr || !InMask(mask_, c->GetNode().Layer()) || !SolidOf(*object, solid)) return true;
        // The broadphase compares only enclosing boxes, so the exact test decides.
        if (PhysicsSolid::Overlap(query_, solid)) out_.push_back(c);
        return true;
    }
    const PhysicsSolid& query_;
    const btCollisionObject* self_;
    int mask_;
    std::vector<Collider*>& out_;
};

// Bullet's filter needs both sides to agree: the ray's mask must hold the object's group, and the
// object's mask must hold kQuery. The layer mask is then applied on top, so objects on other
// layers do not block the ray.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask) : ClosestRayResultCallback(from, to), mask_(mask) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kQueryTargets;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c != nullptr && InMask(mask_, c->GetNode().Layer());
    }
    int mask_;
};

// The busiest scenes keep about fifteen contacts and pair algorithms alive at once; Bullet's own
// pools of 4,096 each cost megabytes written at every build. A full pool takes more from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

// Owns the shape and, if there is one, the object of a collider in the world, but not the
// collider. Bullet keeps a raw pointer to the shape, so the shape must outlive the object; the
// member order destroys the object first.
struct ColliderEntry {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // null while the body uses the shape
    Rigidbody* body = nullptr;                 // the body of the collider's node, when in the world
};

// Owns the Bullet body and any shape made just for it. When the primary collider sits at the
// centre of mass, the body borrows the shape of that ColliderEntry instead.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> offsetShape; // the collider moved off the centre of mass
    std::unique_ptr<btEmptyShape> emptyShape;     // a body without a collider
    std::unique_ptr<btRigidBody> body;
    Collider* primary = nullptr;
    // Centre of mass relative to the node's position, in the node's rotated frame. Bullet places a
    // body by this point, the node by its origin; Pose and the end of Simulate convert between
    // them.
    Vec3 com{};
    // The values the Bullet body was made with; BeginStep compares them with the Rigidbody to
    // notice a change.
    float builtMass = 0;
    bool builtKinematic = false;
    // The node's pose as physics last saw or wrote it. A different pose at BeginStep means
    // something else moved the node.
    Vec3 nodePosition{};
    Quat nodeRotation{};
    Vec3 stepVelocity{}; // the velocity the step began with
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<LayerDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<ColliderEntry>> colliders; // by registration id
    std::vector<std::unique_ptr<BodyEntry>> bodies;        // by registration id
    // The pairs of the last dispatch, sorted, next to the buffers that gather the new ones.
    // Swapping the two keeps their capacity from step to step.
    std::vector<PhysicsPair> triggerPairs, nextTriggers, collisionPairs, nextCollisions;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<CollisionEvent> collisionEvents;
    // Shared by DispatchCallbacks and OverlapBox. DispatchCallbacks has finished with it before
    // handlers run, so a handler may query.
    std::vector<Collider*> scratch;
    // Ids start at 1 because 0 marks a collider or body that has never been registered.
    uint64_t nextColliderId = 1;
    uint64_t nextBodyId = 1;
    // Whether anything reached the Bullet world since it was built: an untouched one needs no
    // rebuild on a reset (a fresh one costs as much as a small scene's start).
    bool used = false;

    // Each Bullet part keeps raw pointers to those made before it, so this order matters and
    // TearDown runs it backwards.
    void Build(const PhysicsWorld& owner) {
        used = false;
        config = std::make_unique<btDefaultCollisionConfiguration>(PoolSizes());
        dispatcher = std::make_unique<LayerDispatcher>(config.get(), owner);
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(btVector3(0, 0, 0)); // each body gets its own (useGravity)
    }
    // Objects and bodies leave while the world still exists. The entries stay in their lists,
    // which lets Reset build them again through RebuildAll.
    void TearDown() {
        for (auto& c : colliders) RemoveObject(*c);
        for (auto& b : bodies) RemoveBody(*b);
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        config.reset();
    }

    ColliderEntry* Find(const Collider& c) {
        for (auto& e : colliders)
            if (e->collider == &c) return e.get();
        return nullptr;
    }
    BodyEntry* Find(const Rigidbody& rb) {
        for (auto& e : bodies)
            if (e->rb == &rb) return e.get();
        return nullptr;
    }
    BodyEntry* BodyOfNode(const Node& node) {
        for (auto& e : bodies)
            if (e->rb->NodePtr() == &node) return e.get();
        return nullptr;
    }
    void RemoveObject(ColliderEntry& e) {
        // The entry of a body's primary collider has no object of its own.
        if (e.object) world->removeCollisionObject(e.object.get());
        e.object.reset();
        e.body = nullptr;
    }
    void RemoveBody(BodyEntry& e) {
        // The body must leave the world and be destroyed before the shapes it points to.
        if (e.body) world->removeRigidBody(e.body.get());
        e.body.reset();
        e.offsetShape.reset();
        e.emptyShape.reset();
        e.primary = nullptr;
    }

    // Sizes come from the node's world scale without its sign, as a mirrored node still needs
    // positive sizes. A sphere cannot stretch, so the largest scale wins: HalfExtents().x of 0.5
    // under scale (1, 2, -3) gives radius 1.5.
    static std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
        Vec3 scale = Abs(c.GetNode().LossyScale());
        Vec3 half = Vec3::Scale(Abs(c.HalfExtents()), scale);
        if (c.GetShape() == Collider::Shape::Sphere) {
            float r = c.HalfExtents().x * std::max(scale.x, std::max(scale.y, scale.z));
            return std::make_unique<btSphereShape>(std::fabs(r));
        }
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(0); // the box is exactly its size
        return box;
    }
    // The sign of the scale is kept here, unlike in MakeShape, so the centre moves to the other
    // side on a mirrored node.
    static Vec3 ScaledCenter(const Collider& c) { return Vec3::Scale(c.Center(), c.GetNode().LossyScale()); }

    // The offset turns with the rotation before it is added: for a node at the origin turned 180
    // degrees about y, offset (1, 0, 0) lands at (-1, 0, 0).
    static btTransform Pose(Vec3 position, Quat rotation, Vec3 offset) {
        return btTransform(ToBt(rotation), ToBt(position + rotation * offset));
    }

    void PlaceObject(ColliderEntry& e) {
        Node& node = e.collider->GetNode();
        e.object->setWorldTransform(Pose(node.Position(), node.Rotation(), ScaledCenter(*e.collider)));
        // Queries between steps find it where it now is.
        if (e.object->getBroadphaseHandle()) world->updateSingleAabb(e.object.get());
    }

    // Makes the separate Bullet object of a trigger, of a collider without a body, or of a further
    // solid collider beside the primary one.
    void AddObject(ColliderEntry& e, Rigidbody* body) {
        e.body = body;
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setUserPointer(e.collider);
        bool trigger = e.collider->IsTrigger();
        // On a node with a body the object moves with the node, which Bullet must know as
        // kinematic; otherwise it is static.
        int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        // Placed before it is added, so the broadphase takes it in at its real position. It has no
        // broadphase handle yet, and PlaceObject skips the box update.
        PlaceObject(e);
        if (trigger)
            world->addCollisionObject(e.object.get(), kTrigger, kQuery);
        else
            world->addCollisionObject(e.object.get(), kFixed, kDynamic | kQuery);
    }

    // Builds the Bullet body from the Rigidbody and the node's current pose. `primary` may be
    // null: the body then gets an empty shape, moves, and collides with nothing.
    void AddBody(BodyEntry& be, ColliderEntry* primary) {
        Rigidbody& rb = *be.rb;
        be.primary = primary ? primary->collider : nullptr;
        Vec3 center = primary ? ScaledCenter(*primary->collider) : Vec3{};
        // An explicit centre of mass wins; otherwise it is the primary collider's centre, or the
        // node's origin without one.
        be.com = rb.centerOfMass_ ? *rb.centerOfMass_ : center;
        btCollisionShape* shape = nullptr;
        if (primary == nullptr) {
            be.emptyShape = std::make_unique<btEmptyShape>();
            shape = be.emptyShape.get();
        } else if (center == be.com) {
            // Bullet takes the shape's origin as the centre of mass, so a collider centred there
            // needs no wrapper.
            shape = primary->shape.get();
        } else {
            be.offsetShape = std::make_unique<btCompoundShape>(false);
            // The child sits relative to the centre of mass: centre (0, 1, 0) with com (0, 0.25,
            // 0) puts it at (0, 0.75, 0).
            be.offsetShape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(center - be.com)), primary->shape.get());
            shape = be.offsetShape.get();
        }
        be.builtKinematic = rb.isKinematic;
        be.builtMass = rb.mass;
        // Bullet reads mass 0 as immovable, so a dynamic body gets at least a tiny mass.
        float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        // Without a solid collider the inertia stays zero, which Bullet takes as no turning
        // response to torque.
        if (!rb.isKinematic && primary) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        be.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *be.body;
        body.setUserPointer(be.primary);
        // Otherwise adding the body to the world would overwrite its gravity with the world's.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (rb.isKinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping body would ignore the velocities and forces that Simulate writes, so bodies
        // never sleep.
        body.setActivationState(DISABLE_DEACTIVATION);
        Node& node = rb.GetNode();
        // A rebuild takes the pose from the node but the velocities from the Rigidbody, so a body
        // rebuilt in flight keeps its motion.
        rb.position_ = node.Position();
        rb.rotation_ = node.Rotation();
        be.nodePosition = rb.position_;
        be.nodeRotation = rb.rotation_;
        btTransform pose = Pose(rb.position_, rb.rotation_, be.com);
        body.setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the difference between these two
        // transforms; setting both means it starts without a false one.
        body.setInterpolationWorldTransform(pose);
        body.setLinearVelocity(ToBt(rb.velocity_));
        body.setAngularVelocity(ToBt(rb.angularVelocity_));
        int group = rb.isKinematic ? kFixed : kDynamic;
        // Mask 0 keeps a body without a solid collider out of contacts and queries. Kinematic
        // bodies meet dynamic ones only.
        int mask = primary == nullptr ? 0 : (rb.isKinematic ? kDynamic | kQuery : kDynamic | kFixed | kQuery);
        world->addRigidBody(&body, group, mask);
    }

    // Makes the Bullet objects of one node afresh from its colliders and body.
    void RebuildNode(Node& node) {
        BodyEntry* be = BodyOfNode(node);
        // The body goes first, since the loop below replaces the shape it may be using.
        if (be) RemoveBody(*be);
        ColliderEntry* primary = nullptr;
        for (auto& e : colliders) {
            if (e->collider->NodePtr() != &node) continue;
            RemoveObject(*e);
            e->shape = MakeShape(*e->collider);
            // The first solid collider by registration becomes the body's shape; the list is kept
            // in that order, so the choice is stable.
            if (be && !primary && !e->collider->IsTrigger()) primary = e.get();
        }
        if (be) AddBody(*be, primary);
        Rigidbody* rb = be ? be->rb : nullptr;
        // A second pass, because AddObject needs to know the body and the primary. The primary
        // records its body too but gets no object.
        for (auto& e : colliders) {
            if (e->collider->NodePtr() != &node) continue;
            e->body = rb;
            if (e.get() != primary) AddObject(*e, rb);
        }
    }

    void RebuildAll() {
        // A node with several colliders or a body turns up more than once, yet RebuildNode already
        // handles all its parts.
        std::vector<Node*> done;
        auto once = [&](Node* n) {
            if (std::find(done.begin(), done.end(), n) != done.end()) return;
            done.push_back(n);
            RebuildNode(*n);
        };
        for (auto& b : bodies) once(b->rb->NodePtr());
        for (auto& c : colliders) once(c->collider->NodePtr());
    }

    // The colliders whose solids overlap the given one, in the broadphase's order.
    void Touching(const PhysicsSolid& solid, const btCollisionObject* self, int mask, std::vector<Collider*>& out) {
        // Two stages: the enclosing box picks candidates from the broadphase, then the callback
        // tests the exact solids.
        Vec3 extents = solid.Extents();
        OverlapCallback callback(solid, self, mask, out);
        broadphase->aabbTest(ToBt(solid.center - extents), ToBt(solid.center + extents), callback);
    }
    void Touching(const btCollisionObject& object, int mask, std::vector<Collider*>& out) {
        PhysicsSolid solid;
        if (SolidOf(object, solid)) Touching(solid, &object, mask, out);
    }

    bool HasBody(const Collider* c) {
        for (auto& e : colliders)
            if (e->collider == c) return e->body != nullptr;
        return false;
    }
    // The velocity from before the solver acted, so a collision reports the speed of approach and
    // not what was left after the impact. A collider without a body counts as still.
    Vec3 StepVelocity(const Collider* c) {
        for (auto& b : bodies)
            if (b->rb->NodePtr() == c->NodePtr()) return b->stepVelocity;
        return {};
    }
};

PhysicsWorld::PhysicsWorld() {
    // Must come before Build, which makes Bullet allocate.
    RouteBulletAllocations();
    impl_ = std::make_unique<Impl>();
    impl_->Build(*this);
    // Room for the pairs of a busy scene, so that a step rarely grows a list.
    for (auto* pairs : {&impl_->triggerPairs, &impl_->nextTriggers, &impl_->collisionPairs, &impl_->nextCollisions}) pairs->reserve(64);
    impl_->triggerEvents.reserve(64);
    impl_->collisionEvents.reserve(16);
    impl_->scratch.reserve(64);
}

PhysicsWorld::~PhysicsWorld() { impl_->TearDown(); }

// ---- membership

void PhysicsWorld::Add(Collider& collider) {
    if (impl_->Find(collider)) return;
    impl_->used = true;
    // The id is given once and kept, so a collider that leaves and returns takes its old place in
    // the order.
    if (collider.registrationId_ == 0) collider.registrationId_ = impl_->nextColliderId++;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    // Inserting by id keeps the list sorted; the choice of primary colliders depends on it.
    auto at = std::upper_bound(impl_->colliders.begin(), impl_->colliders.end(), collider.registrationId_,
                               [](uint64_t id, const auto& e) { return id < e->collider->RegistrationId(); });
    impl_->colliders.insert(at, std::move(entry));
    collider.inWorld_ = true;
    impl_->RebuildNode(collider.GetNode());
}

void PhysicsWorld::Remove(Collider& collider) {
    auto& list = impl_->colliders;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->collider == &collider; });
    if (it == list.end()) return;
    impl_->RemoveObject(**it);
    Node& node = collider.GetNode();
    list.erase(it);
    collider.inWorld_ = false;
    impl_->RebuildNode(node);
    // Collisions have no exit callback, so these pairs are just forgotten; if the collider comes
    // back and touches again, it enters again.
    std::erase_if(impl_->collisionPairs, [&](const PhysicsPair& p) { return p.Has(&collider); });
    // The pairs it leaves exit at once, on both sides that still listen.
    std::vector<PhysicsPair> left;
    // Copied out before the handlers run, since a handler may remove further colliders and change
    // triggerPairs.
    for (const PhysicsPair& p : impl_->triggerPairs)
        if (p.Has(&collider)) left.push_back(p);
    // Erased before the exits are sent, so a Send already under way finds the pair gone and skips
    // its pending Enter or Stay.
    std::erase_if(impl_->triggerPairs, [&](const PhysicsPair& p) { return p.Has(&collider); });
    // Muting suppresses the callbacks only; the lists above are updated either way.
    if (muted_) return;
    for (const PhysicsPair& p : left) PhysicsEvents::SendExit(p);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (impl_->Find(body)) return;
    impl_->used = true;
    if (body.registrationId_ == 0) body.registrationId_ = impl_->nextBodyId++;
    auto entry = std::make_unique<BodyEntry>();
    entry->rb = &body;
    auto at = std::upper_bound(impl_->bodies.begin(), impl_->bodies.end(), body.registrationId_,
                               [](uint64_t id, const auto& e) { return id < e->rb->registrationId_; });
    impl_->bodies.insert(at, std::move(entry));
    body.inWorld_ = true;
    impl_->RebuildNode(body.GetNode());
}

void PhysicsWorld::Remove(Rigidbody& body) {
    auto& list = impl_->bodies;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->rb == &body; });
    if (it == list.end()) return;
    impl_->RemoveBody(**it);
    list.erase(it);
    body.inWorld_ = false;
    // The entry is already gone, so the rebuild no longer finds this body and remakes the node's
    // colliders without it.
    impl_->RebuildNode(body.GetNode());
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    // Outside the world there is nothing to update: Add reads the current values when the collider
    // enters.
    if (impl_->Find(collider)) impl_->RebuildNode(collider.GetNode());
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (impl_->Find(body)) impl_->RebuildNode(body.GetNode());
}

// ---- the step

void PhysicsWorld::BeginStep() {
    // Brings into Bullet what changed on the bodies and nodes since the last step; it belongs
    // before Simulate, which starts from rb.position_.
    for (auto& be : impl_->bodies) {
        Rigidbody& rb = *be->rb;
        // isKinematic and mass are read directly, so a change is found by comparison. The rebuild
        // also takes over the node's pose, hence the continue.
        if (rb.isKinematic != be->builtKinematic || rb.mass != be->builtMass) {
            impl_->RebuildNode(rb.GetNode());
            continue;
        }
        Node& node = rb.GetNode();
        Vec3 p = node.Position();
        Quat q = node.Rotation();
        // An unmoved node keeps Bullet's own transform, free of a round trip through the node.
        if (p == be->nodePosition && q == be->nodeRotation) continue;
        rb.position_ = p;
        rb.rotation_ = q;
        be->nodePosition = p;
        be->nodeRotation = q;
        btTransform pose = Impl::Pose(p, q, be->com);
        be->body->setWorldTransform(pose);
        // Both transforms move together, so the jump is a teleport and gives a kinematic body no
        // velocity.
        be->body->setInterpolationWorldTransform(pose);
        impl_->world->updateSingleAabb(be->body.get());
    }
    // Separate objects have no pose of their own and follow their nodes, which may have moved
    // without notice.
    for (auto& e : impl_->colliders)
        if (e->object) impl_->PlaceObject(*e);
}

void PhysicsWorld::Simulate(float dt) {
    // Feeds the gathered moves, impulses and forces to Bullet, takes one step and writes the
    // result back to the Rigidbody and the node. dt must be above 0, as it divides the kinematic
    // move.
    impl_->used = true;
    for (auto& be : impl_->bodies) {
        Rigidbody& rb = *be->rb;
        btRigidBody& body = *be->body;
        Vec3 from = rb.position_;
        bool moved = rb.movePosition_ || rb.moveRotation_;
        if (rb.movePosition_) rb.position_ = *rb.movePosition_;
        if (rb.moveRotation_) rb.rotation_ = rb.moveRotation_->Normalized();
        // A move request holds for one step only.
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
        btTransform pose = Impl::Pose(rb.position_, rb.rotation_, be->com);
        if (rb.isKinematic) {
            // Bullet takes the kinematic body's velocity from its move over the step.
            body.setWorldTransform(pose);
            // A move of 0.1 in a step of 0.02 gives a velocity of 5.
            be->stepVelocity = (rb.position_ - from) / dt;
            continue;
        }
        if (moved) {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        // An impulse changes velocity by its size over the mass: impulse 6 on mass 2 adds 3. The
        // floor matches the one in AddBody.
        Vec3 v = rb.velocity_ + rb.impulse_ / std::max(rb.mass, 1e-6f);
        // Drag 2 at dt 0.02 keeps 0.96 of the velocity. Without the clamp, drag 100 would give a
        // factor of -1 and reverse the body.
        v = v * std::max(0.0f, 1.0f - std::max(rb.drag, 0.0f) * dt);
        rb.impulse_ = {};
        be->stepVelocity = v;
        body.setLinearVelocity(ToBt(v));
        // Old forces are cleared before this step's force goes in, so a force acts for one step.
        body.clearForces();
        body.setGravity(rb.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
        body.applyCentralForce(ToBt(rb.force_));
        rb.force_ = {};
    }
    // Zero substeps makes Bullet take a single step of exactly dt, with no time carried over and
    // no interpolation.
    impl_->world->stepSimulation(dt, 0, dt);
    for (auto& be : impl_->bodies) {
        Rigidbody& rb = *be->rb;
        btRigidBody& body = *be->body;
        // Read for kinematic bodies too, where it is the velocity Bullet worked out from the move.
        rb.velocity_ = FromBt(body.getLinearVelocity());
        rb.angularVelocity_ = FromBt(body.getAngularVelocity());
        if (!rb.isKinematic) {
            const btTransform& t = body.getWorldTransform();
            rb.rotation_ = FromBt(t.getRotation());
            // Undoes Pose, using the rotation just read: with com (0, 1, 0), no turn and Bullet's
            // origin at height 5, the node goes to height 4.
            rb.position_ = FromBt(t.getOrigin()) - rb.rotation_ * be->com;
        }
        Node& node = rb.GetNode();
        node.SetPosition(rb.position_);
        node.SetRotation(rb.rotation_);
        // Read back from the node instead of reusing the written pose: BeginStep compares exactly,
        // and a rounding difference would look like an outside move.
        be->nodePosition = node.Position();
        be->nodeRotation = node.Rotation();
    }
    // The nodes have just moved, so the separate objects on them must follow before triggers are
    // tested.
    for (auto& e : impl_->colliders)
        if (e->object) impl_->PlaceObject(*e);
    // Bullet bounds the bodies where the step found them; the callbacks and the queries until the
    // next step look where they went.
    impl_->world->updateAabbs();
}

void PhysicsWorld::DispatchCallbacks() {
    Impl& m = *impl_;
    // Triggers overlapping now, each pair once.
    m.nextTriggers.clear();
    // Works from the triggers outwards, since they form no broadphase pairs; solids are found as
    // `other`.
    for (auto& e : m.colliders) {
        Collider* trigger = e->collider;
        if (!trigger->IsTrigger() || !e->object) continue;
        m.scratch.clear();
        m.Touching(*e->object, Physics::kAllLayers, m.scratch);
        for (Collider* other : m.scratch) {
            // Colliders of one node do not trigger each other.
            if (other == trigger || other->NodePtr() == trigger->NodePtr()) continue;
            // At least one side needs a body; two colliders without one raise nothing.
            if (!e->body && !m.HasBody(other)) continue;
            if (IgnoresLayers(trigger->GetNode().Layer(), other->GetNode().Layer())) continue;
            m.nextTriggers.push_back(PhysicsPair::Of(trigger, other));
        }
    }
    std::sort(m.nextTriggers.begin(), m.nextTriggers.end());
    // Two overlapping triggers find each other and list the pair twice. Sorting brings the copies
    // together, and Diff needs the order as well.
    m.nextTriggers.erase(std::unique(m.nextTriggers.begin(), m.nextTriggers.end()), m.nextTriggers.end());
    PhysicsEvents::Diff(m.triggerPairs, m.nextTriggers, m.triggerEvents);
    // After the swap triggerPairs holds the current pairs, the list from which Remove erases while
    // callbacks run.
    std::swap(m.triggerPairs, m.nextTriggers);

    // Solid pairs touching now; the new ones enter.
    m.nextCollisions.clear();
    m.collisionEvents.clear();
    btDispatcher& dispatcher = *m.world->getDispatcher();
    for (int k = 0; k < dispatcher.getNumManifolds(); ++k) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(k);
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        // Bullet keeps a manifold for a nearby pair even without contact points, so an empty one
        // is no touch.
        if (manifold->getNumContacts() == 0 || a == nullptr || b == nullptr) continue;
        PhysicsPair pair = PhysicsPair::Of(a, b);
        m.nextCollisions.push_back(pair);
        // A pair that already touched at the last dispatch raises nothing; the search relies on
        // collisionPairs being sorted.
        if (std::binary_search(m.collisionPairs.begin(), m.collisionPairs.end(), pair)) continue;
        CollisionEvent event{pair, {}, {}};
        // Each side gets the other's velocity relative to its own: with the first moving at 3
        // along x towards a still second, forFirst gets -3 and forSecond 3.
        Vec3 va = m.StepVelocity(pair.first), vb = m.StepVelocity(pair.second);
        event.forFirst = {pair.second, pair.second->AttachedRigidbody(), vb - va, {}, 0};
        event.forSecond = {pair.first, pair.first->AttachedRigidbody(), va - vb, {}, 0};
        // Bullet's body order need not match the registration order, so the normal may have to be
        // flipped.
        bool firstIsBody0 = a == pair.first;
        for (int c = 0; c < manifold->getNumContacts() && c < Collision::kMaxContacts; ++c) {
            const btManifoldPoint& pt = manifold->getContactPoint(c);
            // The two surfaces may be slightly apart or sunk into each other, so the contact is
            // put halfway.
            Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            Vec3 towardsBody0 = FromBt(pt.m_normalWorldOnB);
            // Bullet's normal points from its second body to its first. After the flip each side's
            // normal points towards that side.
            Vec3 n = firstIsBody0 ? towardsBody0 : -towardsBody0;
            event.forFirst.contacts[event.forFirst.contactCount++] = {point, n, pt.getDistance()};
            event.forSecond.contacts[event.forSecond.contactCount++] = {point, -n, pt.getDistance()};
        }
        m.collisionEvents.push_back(event);
    }
    std::sort(m.nextCollisions.begin(), m.nextCollisions.end());
    m.nextCollisions.erase(std::unique(m.nextCollisions.begin(), m.nextCollisions.end()), m.nextCollisions.end());
    std::swap(m.collisionPairs, m.nextCollisions);
    // Sorting by pair makes the callback order independent of Bullet's manifold order.
    std::sort(m.collisionEvents.begin(), m.collisionEvents.end(),
              [](const CollisionEvent& x, const CollisionEvent& y) { return x.pair < y.pair; });
    // The pair lists are already up to date here, so contacts that began while muted do not enter
    // late once callbacks are back.
    if (muted_) return;

    // Passes triggerPairs itself, not a copy, so Send sees the pairs that a handler's Remove takes
    // out.
    PhysicsEvents::Send(m.triggerEvents, m.triggerPairs);
    PhysicsEvents::Send(m.collisionEvents);
}

void PhysicsWorld::Reset() {
    if (impl_->used) {
        impl_->TearDown();
        impl_->Build(*this);
    }
    gravity_ = kDefaultGravity;
    for (uint32_t& row : ignore_) row = 0;
    // With the old contacts forgotten, a pair still touching at the next dispatch enters again.
    impl_->collisionPairs.clear();
    impl_->RebuildAll();
}

// ---- settings and queries

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log(LogLevel::Error, "IgnoreLayerCollision: layers are 0 to 31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // Both rows are written, so the table is symmetric and IgnoresLayers needs to read just one.
    // The unsigned 1 makes a shift by 31 valid.
    uint32_t bitB = 1u << b, bitA = 1u << a;
    ignore_[a] = ignore ? (ignore_[a] | bitB) : (ignore_[a] & ~bitB);
    ignore_[b] = ignore ? (ignore_[b] | bitA) : (ignore_[b] & ~bitA);
}

bool PhysicsWorld::IgnoresLayers(int a, int b) const {
    // A layer outside the table is never ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignore_[a] >> b) & 1u;
}

int PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int mask,
                             std::span<Collider*, Physics::kMaxOverlaps> out) {
    Impl& m = *impl_;
    m.used = true;
    PhysicsSolid box;
    box.center = center;
    // The overlap tests need unit axes, so an unnormalised rotation would distort the box.
    Quat q = orientation.Normalized();
    box.axis[0] = q * Vec3{1, 0, 0};
    box.axis[1] = q * Vec3{0, 1, 0};
    box.axis[2] = q * Vec3{0, 0, 1};
    // A negative half extent would turn the clamp range of the box-sphere test upside down.
    box.half = Abs(halfExtents);
    m.scratch.clear();
    m.Touching(box, nullptr, mask, m.scratch);
    // Sorted before the cut below, so the colliders kept when there are too many depend on
    // registration and not on the broadphase.
    std::sort(m.scratch.begin(), m.scratch.end(),
              [](const Collider* x, const Collider* y) { return x->RegistrationId() < y->RegistrationId(); });
    m.scratch.erase(std::unique(m.scratch.begin(), m.scratch.end()), m.scratch.end());
    // The result is capped at the size of `out`; further colliders are dropped without a sign.
    int n = static_cast<int>(std::min(m.scratch.size(), out.size()));
    std::copy_n(m.scratch.begin(), n, out.begin());
    return n;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask, PhysicsHit& hit) {
    Vec3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, 1e6f); // an endless ray still needs an end for Bullet
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback ray(from, to, mask);
    impl_->used = true;
    impl_->world->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.collider = ColliderOf(ray.m_collisionObject);
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld);
    // Bullet reports the hit as a fraction of the capped ray: 0.25 on a length of 40 is a distance
    // of 10.
    hit.distance = ray.m_closestHitFraction * length;
    return hit.collider != nullptr;
}

} // namespace Platform

// The world itself, its settings, which colliders and bodies it holds, and the fixed step; which pairs
// may touch, keeping in step with the scene, and contacts live beside it in PhysicsWorldFilter.cpp,
// PhysicsWorldSync.cpp and PhysicsWorldContacts.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scratch.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"
#include "platform/physics/WorldInternals.h"

namespace mm {

using namespace bullet;

namespace {

constexpr int kSolverIterations = 6;  // contact solver passes per step (Bullet's default is 10)

// A quaternion and its negative are the same rotation, so w may be near 1 or -1.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

}  // namespace

namespace bullet {

// Relies on compound children standing in the same order as the body's collider list, which
// RebuildCompound provides. An index outside the list falls back to the first collider: with three
// parts, both -1 and 7 give part 0.
Collider* ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodyObject) {
        auto* body = static_cast<Rigidbody*>(obj->getUserPointer());
        const auto& parts = body->colliders();
        if (parts.empty()) return nullptr;
        return parts[childIndex >= 0 && size_t(childIndex) < parts.size() ? size_t(childIndex) : 0];
    }
    return nullptr;
}

}  // namespace bullet

// ------------------------------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.world = this;
    impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Bullet then refreshes the bounding boxes of active objects only, so a moved static collider
    // needs the explicit update in PlaceStandalone.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.getSolverInfo().m_numIterations = kSolverIterations;
    // Friction works along two fixed axes of each contact plane, not along the sliding direction: piles
    // settle instead of jostling, and a busy pile keeps half the contacts to solve.
    impl_->world.getSolverInfo().m_solverMode |= SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    impl_->world.setGravity(ToBt(settings_.gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (never the case under an engine) fall back to plain data.
    for (Vehicle* v : std::vector<Vehicle*>(vehicles_)) Remove(*v);
    // Remove erases from the member list, so each loop walks a copy. Vehicles go first because
    // they use a chassis body, and colliders leave before the bodies whose compounds they belong
    // to.
    for (Collider* c : std::vector<Collider*>(colliders_)) Remove(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) Remove(*b);
}

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<PhysicsWorld>() : nullptr;
}

// Loads the settings file on first need. Settings given explicitly also set the flag, so the file
// does not overwrite them later.
void PhysicsWorld::EnsureConfigured() {
    if (!configured_) LoadSettings();
}

void PhysicsWorld::LoadSettings() {
    // Set before reading, so a missing or broken file is not tried again by each later call.
    configured_ = true;
    const std::filesystem::path file = ContentRoot() / "config" / "physics.json";
    std::error_code ec;
    // With an error code, exists() returns false on a file system error where it would otherwise
    // throw.
    if (ContentRoot().empty() || !std::filesystem::exists(file, ec)) return;
    try {
        // The file is parsed completely before anything is applied, so an error in it leaves the
        // current settings whole.
        SetSettings(PhysicsSettings::LoadFile(file, "config/physics.json"));
    } catch (const ContentError& e) {
        LogError(e.what());
    }
}

void PhysicsWorld::SetSettings(const PhysicsSettings& s) {
    configured_ = true;
    // Compared before settings_ is overwritten; existing pairs are filtered again only if the
    // layer matrix really differs.
    const bool matrixChanged = s.collides != settings_.collides;
    settings_ = s;
    impl_->world.setGravity(ToBt(s.gravity));
    if (matrixChanged) Refilter();
}

void PhysicsWorld::SetGravity(Vector3 g) {
    // Loading first matters: a later load from the file would otherwise replace the gravity set
    // here.
    EnsureConfigured();
    settings_.gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* b : bodies_) b->body_->activate(true);
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    EnsureConfigured();
    settings_.queriesHitTriggers = hit;
}

// ------------------------------------------------------------------------------------------ membership

void PhysicsWorld::Add(Collider& c) {
    // Only registers the collider. Its Bullet object, or its place in a body, is made later by
    // RebuildStructure, once structureDirty_ is seen.
    if (c.world_ == this) return;
    c.world_ = this;
    c.tf_ = c.transform();
    // Serials grow with each add and give body parts and overlap results a repeatable order. A
    // collider that is removed and added again gets a new one.
    c.serial_ = nextSerial_++;
    c.seenVersion_ = ~0ull;
    colliders_.push_back(&c);
    WatchOf(*c.tf_).colliders.push_back(&c);
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    // Has to come first: it takes the collider out of Bullet and out of its body's compound while
    // both still exist.
    DetachCollider(c);
    const auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it != colliders_.end()) colliders_.erase(it);
    std::erase(WatchOf(*c.tf_).colliders, &c);
    Unwatch(*c.tf_);
    c.world_ = nullptr;
    structureDirty_ = true;
}

// Unlike Remove, this also sends the collider's remaining exit events at once and drops its
// ignored pairs, because the collider will not be there at the next delivery.
void PhysicsWorld::Forget(Collider& c) {
    Remove(c);
    QueueExitsOf(c);
    Scratch<PendingEvent> events;
    Scratch<PendingEvent> later;
    // Callbacks run by Deliver may queue new events, so the loop works on a list taken out of
    // pending_.
    events->swap(pending_);
    // Exits of the destroyed collider go out now; anything else queued waits for the step.
    for (auto& e : *events) {
        if (e.self.Get() == &c || e.other.Get() == &c) {
            Deliver(e);
            KeepContacts(e);
        } else {
            later->push_back(std::move(e));
        }
    }
    // The events held back go in behind any that the callbacks queued meanwhile.
    for (auto& e : *later) pending_.push_back(std::move(e));
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == PackId(c.id()) || it->second == PackId(c.id())) ? ignored_.erase(it) : std::next(it);
}

// Finds or creates the one record shared by all colliders and bodies on a transform. The transform
// keeps a raw pointer to it, so the record is allocated on its own and does not move when the map
// grows.
PhysicsWorld::TransformWatch& PhysicsWorld::WatchOf(Transform& t) {
    std::unique_ptr<TransformWatch>& w = watches_[&t];
    if (!w) {
        w = std::make_unique<TransformWatch>();
        t.SetWatchData(w.get());
    }
    return *w;
}

// Does nothing while a collider or a body is still listed on the transform.
void PhysicsWorld::Unwatch(Transform& t) {
    auto it = watches_.find(&t);
    if (it == watches_.end() || !it->second->colliders.empty() || !it->second->bodies.empty()) return;
    // Cleared before the erase, which frees the record this pointer leads to.
    t.SetWatchData(nullptr);
    watches_.erase(it);
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.world_ == this) return;
    // Bullet copies the world's gravity into a body when it is added, so the settings have to be
    // in place by then.
    EnsureConfigured();
    b.world_ = this;
    b.tf_ = b.transform();
    b.serial_ = nextSerial_++;
    b.compound_ = std::make_unique<btCompoundShape>(true, 4);
    // A Bullet body needs a shape even while it has no colliders; queries skip such a body in
    // MayPass.
    b.placeholder_ = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.placeholder_.get());
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserIndex(kBodyObject);
    // ColliderOf and the queries find their way back from Bullet to the component through this
    // pointer.
    b.body_->setUserPointer(&b);
    b.body_->setWorldTransform(Pose(b.tf_->position(), b.tf_->rotation()));
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    // Records the pose just copied as already seen.
    b.seenVersion_ = b.tf_->version();
    b.seenLayer_ = b.gameObject()->layer;
    impl_->world.addRigidBody(b.body_.get());
    b.ApplyMassAndFlags();
    // The component holds its velocities as plain data while outside the world; Remove saves them,
    // so leaving and returning keeps the motion.
    b.body_->setLinearVelocity(ToBt(b.velocity_));
    b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
    bodies_.push_back(&b);
    WatchOf(*b.tf_).bodies.push_back(&b);
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.world_ != this) return;
    Scratch<Vehicle*> vehicles;
    // Remove(Vehicle&) erases from vehicles_, so the loop needs a copy. It runs before the body
    // goes because a built vehicle points at it.
    vehicles->assign(vehicles_.begin(), vehicles_.end());
    for (Vehicle* v : *vehicles)
        if (v->chassis_ == &b) Remove(*v);
    // Read while body_ still exists; it is freed below.
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    Scratch<Collider*> parts;
    // DetachCollider erases from parts_ and rebuilds the compound each time, so this works on a
    // copy and needs the body alive.
    parts->assign(b.parts_.begin(), b.parts_.end());
    for (Collider* c : *parts) DetachCollider(*c);
    impl_->world.removeRigidBody(b.body_.get());
    // The body goes before the shapes, since it points to one of them.
    b.body_.reset();
    b.compound_.reset();
    b.placeholder_.reset();
    b.parts_.clear();
    std::erase(bodies_, &b);
    std::erase(WatchOf(*b.tf_).bodies, &b);
    Unwatch(*b.tf_);
    b.world_ = nullptr;
    // The colliders just detached have no place now; the next RebuildStructure finds them a new
    // one.
    structureDirty_ = true;
}

// The Bullet vehicle is not built here but in the first FixedStep that finds a chassis and wheels.
void PhysicsWorld::Add(Vehicle& v) {
    if (v.world_ == this) return;
    v.world_ = this;
    vehicles_.push_back(&v);
}

void PhysicsWorld::Remove(Vehicle& v) {
    if (v.world_ != this) return;
    // The world holds only a raw pointer to the action, so it must be taken out before the vehicle
    // is freed. The vehicle in turn uses the raycaster and goes before it.
    if (v.vehicle_) impl_->world.removeAction(v.vehicle_.get());
    v.vehicle_.reset();
    v.raycaster_.reset();
    v.chassis_ = nullptr;
    std::erase(vehicles_, &v);
    v.world_ = nullptr;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& b) {
    if (b.world_ != this) return;
    // Taking the body out drops its pairs and contacts; adding it again has them formed afresh
    // under the new settings.
    impl_->world.removeRigidBody(b.body_.get());
    impl_->world.addRigidBody(b.body_.get());
    b.ApplyMassAndFlags();
}

// Looks for the nearest Rigidbody from the collider's own object upwards. The search ends at the
// first one found: if that body is not in this world, the collider stands alone, even with another
// body higher up. Triggers never join a body.
Rigidbody* PhysicsWorld::OwnerBody(const Collider& c) const {
    if (c.isTrigger()) return nullptr;
    for (const Transform* t = c.transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Rigidbody>()) return b->world_ == this ? b : nullptr;
    return nullptr;
}

// Undoes either kind of placement, a standalone object or a part of a compound. The shape itself
// is kept, so AttachCollider can reuse it.
void PhysicsWorld::DetachCollider(Collider& c) {
    if (c.object_) {
        if (c.object_->getBroadphaseHandle()) impl_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (Rigidbody* b = c.compoundOf_) {
        // Erased before the rebuild, so that the new compound no longer includes this collider.
        std::erase(b->parts_, &c);
        c.compoundOf_ = nullptr;
        RebuildCompound(*b);
    }
}

// Expects a collider without a place, so callers detach it first. Builds the shape if it is
// missing or outdated.
void PhysicsWorld::AttachCollider(Collider& c) {
    if (c.shapeDirty_ || !c.shape_) {
        // The scale is built into the shape, so the value used is remembered with it.
        c.builtScale_ = c.tf_->lossyScale();
        c.shape_ = c.BuildShape(c.builtScale_);
        c.shapeDirty_ = false;
    }
    if (!c.shape_) return;  // nothing to collide with
    if (Rigidbody* b = OwnerBody(c)) {
        c.compoundOf_ = b;
        b->parts_.push_back(&c);
        // Keeps the parts in the order they were added, whatever order they attach in; child
        // indexes follow this list.
        std::sort(b->parts_.begin(), b->parts_.end(), [](Collider* p, Collider* q) { return p->serial_ < q->serial_; });
        RebuildCompound(*b);
    } else {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserIndex(kColliderObject);
        c.object_->setUserPointer(&c);
        c.object_->setCollisionShape(c.shape_.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object_->setCollisionFlags(flags);
        // Triggers always look for overlaps; solid statics rest like Bullet's own static bodies.
        c.object_->forceActivationState(c.isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Placed before it is added, so its first bounding box is already at the right spot.
        PlaceStandalone(c);
        impl_->world.addCollisionObject(c.object_.get());
    }
    c.seenVersion_ = c.tf_->version();
    c.seenLayer_ = c.layer();
}

// Used both before and after the object enters the world. The bounding box can be refreshed only
// once there is a broadphase handle.
void PhysicsWorld::PlaceStandalone(Collider& c) {
    const Vector3 centre = c.tf_->TransformPoint(c.shapeCenter());
    c.object_->setWorldTransform(Pose(centre, c.tf_->rotation()));
    c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
    if (c.object_->getBroadphaseHandle()) impl_->world.updateSingleAabb(c.object_.get());
}

// Empties the compound and fills it again from parts_, in order, so that child i is parts_[i].
void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    if (!b.body_) return;
    btCompoundShape& shape = *b.compound_;
    while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    // Children are stored relative to the body: with an unrotated body at (10,0,0), a collider
    // centred at (10,1,0) gets the offset (0,1,0).
    const btTransform inv = Pose(b.tf_->position(), b.tf_->rotation()).inverse();
    for (Collider* c : b.parts_) {
        const Vector3 centre = c->tf_->TransformPoint(c->shapeCenter());
        shape.addChildShape(inv * Pose(centre, c->tf_->rotation()), c->shape_.get());
    }
    btCollisionShape* use = &shape;
    // No parts means the placeholder. A single part exactly at the body's origin is used directly,
    // which also lets FastRay test it as a primitive. Everything else needs the compound.
    if (b.parts_.empty())
        use = b.placeholder_.get();
    else if (b.parts_.size() == 1 && IsIdentity(shape.getChildTransform(0)))
        use = b.parts_[0]->shape_.get();  // no compound needed
    b.body_->setCollisionShape(use);
    if (b.body_->getBroadphaseHandle()) {
        // Cached contacts refer to the old shape and its child indexes, so they are dropped before
        // the body is put back.
        impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body_->getBroadphaseHandle(),
                                                                         &impl_->dispatcher);
        // A body that gains its first collider needs the filter to see it again.
        impl_->world.removeRigidBody(b.body_.get());
        impl_->world.addRigidBody(b.body_.get());
    }
    b.ApplyMassAndFlags();
}

void PhysicsWorld::RebuildShape(Collider& c) {
    // Set even for a collider outside this world, so that its next AttachCollider builds a new
    // shape.
    c.shapeDirty_ = true;
    if (c.world_ != this) return;
    // Holds the old shape until the function returns, because Bullet keeps pointing at it until
    // the new one is set.
    std::unique_ptr<btCollisionShape> old;
    c.builtScale_ = c.tf_->lossyScale();
    auto fresh = c.BuildShape(c.builtScale_);
    c.shapeDirty_ = false;
    if (!fresh || !c.shape_ || (!c.object_ && !c.compoundOf_)) {
        // Appearing or vanishing shape: take it out and put it back.
        DetachCollider(c);
        old = std::move(c.shape_);
        c.shape_ = std::move(fresh);
        AttachCollider(c);
        return;
    }
    old = std::move(c.shape_);
    c.shape_ = std::move(fresh);
    if (c.object_) {
        c.object_->setCollisionShape(c.shape_.get());
        PlaceStandalone(c);
        // The cached pair data was made for the old shape, whose type may differ.
        impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c.object_->getBroadphaseHandle(),
                                                                         &impl_->dispatcher);
    } else {
        RebuildCompound(*c.compoundOf_);
    }
}

// Gives each collider the place it should have now. One that is already right is left alone and
// keeps its contacts; one without a shape is tried again each time.
void PhysicsWorld::RebuildStructure() {
    structureDirty_ = false;
    for (Collider* c : colliders_) {
        Rigidbody* want = OwnerBody(*c);
        const bool placed = c->object_ || c->compoundOf_;
        // Right means part of the wanted body or, when no body is wanted, a standalone object.
        if (placed && c->compoundOf_ == want && (want || c->object_)) continue;
        DetachCollider(*c);
        AttachCollider(*c);
    }
}

// ------------------------------------------------------------------------------------------ the step

bool PhysicsWorld::BuildVehicle(Vehicle& v) {
    Rigidbody* chassis = v.GetComponent<Rigidbody>();
    if (!chassis || chassis->world_ != this || v.wheels.empty()) return false;
    v.chassis_ = chassis;
    btRaycastVehicle::btVehicleTuning tuning;
    v.raycaster_ = MakeWheelRays(this, &impl_->world, chassis);
    v.vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis->body_.get(), v.raycaster_.get());
    // Right, up and forward are the x, y and z axes.
    v.vehicle_->setCoordinateSystem(0, 1, 2);
    // Wheels are added in list order, so Bullet's wheel i is v.wheels[i], which FixedStep depends
    // on.
    for (const VehicleWheel& w : v.wheels) {
        btWheelInfo& info = v.vehicle_->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 v.suspensionRestLength, v.wheelRadius, tuning, w.steered);
        info.m_suspensionStiffness = v.suspensionStiffness;
        info.m_wheelsDampingCompression = v.dampingCompression;
        info.m_wheelsDampingRelaxation = v.dampingRelaxation;
        info.m_frictionSlip = v.frictionSlip;
        info.m_rollInfluence = v.rollInfluence;
    }
    // Engine force does not wake a sleeping body, so the chassis is kept from falling asleep.
    chassis->body_->setActivationState(DISABLE_DEACTIVATION);
    impl_->world.addAction(v.vehicle_.get());
    return true;
}

// Scene changes go in first, then the vehicle controls, then one Bullet step; only after that are
// results written back and contacts collected.
void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    SyncLayers();
    for (Vehicle* v : vehicles_) {
        if (!v->vehicle_ && !BuildVehicle(*v)) continue;
        for (int i = 0; i < v->vehicle_->getNumWheels(); ++i) {
            // The list must not get shorter once the vehicle is built, since the loop counts
            // Bullet's wheels.
            const VehicleWheel& w = v->wheels[size_t(i)];
            // Controls scale the maximum: a throttle of 0.5 with a maxEngineForce of 1000 gives
            // 500 on each driven wheel. The others are set to 0, since Bullet keeps the last
            // value.
            v->vehicle_->applyEngineForce(w.driven ? v->throttle_ * v->maxEngineForce : 0, i);
            v->vehicle_->setBrake(w.braked ? v->brake_ * v->maxBrakeForce : 0, i);
            // With the axle along -x, a positive wheel angle turns towards +x (right in the game's axes).
            v->vehicle_->setSteeringValue(w.steered ? v->steer_ * v->maxSteerAngle * Mathf::Deg2Rad : 0, i);
        }
    }
    // Taken before the step, in which the solver changes the velocities.
    for (Rigidbody* b : bodies_) b->stepStartVelocity_ = FromBt(b->body_->getLinearVelocity());
    // Zero substeps makes Bullet advance exactly once by dt, without its own clock or
    // interpolation.
    impl_->world.stepSimulation(dt, 0);
    WriteBack();
    CollectContacts();
}

// Delivery is kept apart from FixedStep, so callbacks run after Bullet has finished stepping.
void PhysicsWorld::AfterFixedStep() {
    Scratch<PendingEvent> events;
    events->swap(pending_);  // callbacks may queue more for the next step
    for (auto& e : *events) {
        Deliver(e);
        KeepContacts(e);
    }
}

}  // namespace mm

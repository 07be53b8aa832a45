// Keeping Bullet and the scene in step: moved transforms and changed layers go into the world before
// a step, and the bodies' poses come back out after it.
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

void PhysicsWorld::SyncBody(Rigidbody& b) {
    const uint64_t v = b.tf_->version();
    if (v == b.seenVersion_) return;
    b.seenVersion_ = v;
    const btTransform pose = Pose(b.tf_->position(), b.tf_->rotation());
    b.body_->setWorldTransform(pose);
    if (!b.isKinematic()) b.body_->setInterpolationWorldTransform(pose);
    b.body_->activate(true);
    b.stillSteps_ = 0;
    impl_->world.updateSingleAabb(b.body_.get());
}

void PhysicsWorld::SyncCollider(Collider& c) {
    const uint64_t v = c.tf_->version();
    if (v == c.seenVersion_) return;
    c.seenVersion_ = v;
    // The body itself moved this transform in the last step: the shape already sits where it should.
    if (c.compoundOf_ && c.compoundOf_->tf_ == c.tf_ && v == c.compoundOf_->writtenVersion_) return;
    if (OwnerBody(c) != c.compoundOf_) {  // moved under or out of a body
        structureDirty_ = true;
        return;
    }
    const Vector3 scale = c.tf_->lossyScale();
    if ((scale - c.builtScale_).sqrMagnitude() > 1e-10f) {
        RebuildShape(c);
        return;
    }
    if (c.object_) {
        PlaceStandalone(c);
    } else if (Rigidbody* b = c.compoundOf_) {
        const auto it = std::find(b->parts_.begin(), b->parts_.end(), &c);
        if (it == b->parts_.end()) return;
        const int index = int(it - b->parts_.begin());
        const btTransform inv = Pose(b->tf_->position(), b->tf_->rotation()).inverse();
        const btTransform rel = inv * Pose(c.tf_->TransformPoint(c.shapeCenter()), c.tf_->rotation());
        const btTransform& cur = b->compound_->getChildTransform(index);
        if ((rel.getOrigin() - cur.getOrigin()).length2() > 1e-10f ||
            (rel.getRotation() - cur.getRotation()).length2() > 1e-10f) {
            if (b->body_->getCollisionShape() != b->compound_.get()) {
                RebuildCompound(*b);  // the lone shape moved off the body's origin: back to a compound
                return;
            }
            b->compound_->updateChildTransform(index, rel, true);
            impl_->world.updateSingleAabb(b->body_.get());
        }
    }
}

void PhysicsWorld::SyncTransforms() {
    EnsureConfigured();
    if (structureDirty_) RebuildStructure();
    // Only what moved is visited; bodies first, then colliders, each in the order the world took them in.
    if (Engine::HasCurrent()) Engine::Current().TakeMovedTransforms(moved_);
    movedBodies_.clear();
    movedColliders_.clear();
    for (const Transform* t : moved_) {
        const auto* w = t ? static_cast<const TransformWatch*>(t->watchData()) : nullptr;
        if (!w) continue;
        movedBodies_.insert(movedBodies_.end(), w->bodies.begin(), w->bodies.end());
        movedColliders_.insert(movedColliders_.end(), w->colliders.begin(), w->colliders.end());
    }
    moved_.clear();
    std::sort(movedBodies_.begin(), movedBodies_.end(),
              [](const Rigidbody* a, const Rigidbody* b) { return a->serial_ < b->serial_; });
    std::sort(movedColliders_.begin(), movedColliders_.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    for (Rigidbody* b : movedBodies_)
        if (b->world_ == this && b->tf_->version() != b->seenVersion_) SyncBody(*b);
    for (Collider* c : movedColliders_)
        if (c->world_ == this) SyncCollider(*c);
    if (structureDirty_) RebuildStructure();
}

void PhysicsWorld::SyncLayers() {
    for (Rigidbody* b : bodies_)
        if (b->gameObject()->layer != b->seenLayer_) {
            b->seenLayer_ = b->gameObject()->layer;
            BodySettingsChanged(*b);
        }
    for (Collider* c : colliders_)
        if (c->layer() != c->seenLayer_ && c->object_) {
            c->seenLayer_ = c->layer();
            impl_->world.removeCollisionObject(c->object_.get());
            impl_->world.addCollisionObject(c->object_.get());
        }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic()) {
            // Bullet keeps kinematic bodies awake for ever, working out their bounds and velocity every
            // step. One left where it is sleeps from the step after its last move (that step has found
            // its velocity zero), until a move wakes it again.
            if (b->body_->isActive() && ++b->stillSteps_ >= 2) b->body_->setActivationState(ISLAND_SLEEPING);
            continue;
        }
        if (!b->body_->isActive()) continue;
        const btTransform& t = b->body_->getWorldTransform();
        b->tf_->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        b->seenVersion_ = b->writtenVersion_ = b->tf_->version();
    }
}

}  // namespace mm

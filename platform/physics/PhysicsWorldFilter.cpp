// Which pairs of colliders may touch: the layer matrix, pairs ignored by hand, and the broadphase
// filter that asks both before Bullet pairs two objects.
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

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        LogError("IgnoreLayerCollision: layers must be in 0..31 (got " + std::to_string(a) + ", " + std::to_string(b) +
                 ")");
        return;
    }
    // Must come before the change: settings loaded later, at the first step or query, could
    // otherwise replace it.
    EnsureConfigured();
    if (ignore) {
        // Both entries are written so the matrix stays symmetric, as `PairAllowed` reads only one
        // of them. Ignoring layers 8 and 9 clears bit 9 of entry 8 and bit 8 of entry 9.
        settings_.collides[a] &= ~(1u << b);
        settings_.collides[b] &= ~(1u << a);
    } else {
        settings_.collides[a] |= 1u << b;
        settings_.collides[b] |= 1u << a;
    }
    Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range count as not ignored.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return !((settings_.collides[a] >> b) & 1u);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // The ids are put in order, so (a, b) and (b, a) name the same entry.
    const auto key = OrderedPair(PackId(a.id()), PackId(b.id()));
    // Asked again for a pair it already has (every pooled shot does), the filter's answer stands: the
    // broadphase need not hear of it.
    if (ignore) {
        if (!ignored_.insert(key).second) return;
    } else if (ignored_.erase(key) == 0) {
        return;
    }
    // Re-enter both so the broadphase asks the filter again.
    for (Collider* c : {&a, &b}) {
        // A collider outside this world has nothing to re-enter. The entry in `ignored_` stands,
        // and the filter finds it once the collider is added.
        if (c->world_ != this) continue;
        btCollisionObject* obj =
            c->object_ ? c->object_.get() : (c->compoundOf_ ? c->compoundOf_->body_.get() : nullptr);
        if (!obj || !obj->getBroadphaseHandle()) continue;
        // Bullet asks the filter when a pair is formed, not while it lasts, so pairs already
        // cached must be dropped for the new answer to count.
        impl_->broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(obj->getBroadphaseHandle(),
                                                                                           &impl_->dispatcher);
        structureDirty_ = true;
        if (c->object_) {
            impl_->world.removeCollisionObject(obj);
            impl_->world.addCollisionObject(obj);
        } else {
            auto* rb = c->compoundOf_->body_.get();
            impl_->world.removeRigidBody(rb);
            impl_->world.addRigidBody(rb);
            // `addRigidBody` can set the body's gravity to the world's, so the body's own settings
            // are applied again after it.
            c->compoundOf_->ApplyMassAndFlags();
        }
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignored_.count(OrderedPair(PackId(a.id()), PackId(b.id()))) > 0;
}

// A change to the layer matrix can affect any object, so all of them leave the broadphase and
// enter again. Colliders that are part of a compound have no `object_` of their own; the second
// loop covers them through their body.
void PhysicsWorld::Refilter() {
    for (Collider* c : colliders_)
        if (c->object_ && c->object_->getBroadphaseHandle()) {
            impl_->world.removeCollisionObject(c->object_.get());
            impl_->world.addCollisionObject(c->object_.get());
        }
    for (Rigidbody* b : bodies_) {
        impl_->world.removeRigidBody(b->body_.get());
        impl_->world.addRigidBody(b->body_.get());
        b->ApplyMassAndFlags();
    }
}

// Works on whole Bullet objects: a standalone collider or a body with all its parts. The tests run
// from cheap to costly, and the first that fails refuses the pair.
bool PhysicsWorld::PairAllowed(const void* pa, const void* pb) const {
    auto* a = static_cast<const btCollisionObject*>(pa);
    auto* b = static_cast<const btCollisionObject*>(pb);
    struct Side {
        Collider* collider = nullptr;  // standalone collider
        Rigidbody* body = nullptr;     // compound body, or the collider's attached body
        int layer = 0;
        bool trigger = false, solidStatic = false, kinematicBody = false, compound = false;
    };
    auto side = [](const btCollisionObject* o, Side& s) {
        if (o->getUserIndex() == kColliderObject) {
            s.collider = static_cast<Collider*>(o->getUserPointer());
            s.layer = s.collider->layer();
            s.trigger = s.collider->isTrigger();
            // A standalone collider may still belong to a body. Recording it here lets the
            // same-body test below keep a trigger from touching the body it is attached to.
            s.body = s.collider->attachedRigidbody();
            s.solidStatic = !s.trigger;
            return true;
        }
        if (o->getUserIndex() == kBodyObject) {
            s.body = static_cast<Rigidbody*>(o->getUserPointer());
            if (s.body->parts_.empty()) return false;
            // A compound is filtered by the layer of the body's object, not by the layers of its
            // parts.
            s.layer = s.body->gameObject()->layer;
            s.kinematicBody = s.body->isKinematic();
            s.compound = true;
            return true;
        }
        return false;
    };
    Side x, y;
    // An object that is neither kind, or a body without parts, pairs with nothing.
    if (!side(a, x) || !side(b, y)) return false;
    if (!((settings_.collides[x.layer] >> y.layer) & 1u)) return false;
    // The null test matters: two colliders without a body both have a null `body`, and would
    // otherwise be taken for parts of the same one.
    if (x.body && x.body == y.body) return false;  // parts of one body never touch each other
    const bool anyTrigger = x.trigger || y.trigger;
    // Triggers skip this test, so a static trigger can still notice a kinematic body.
    if (!anyTrigger) {
        // Static and kinematic things do not collide with each other.
        const bool xFixed = x.solidStatic || x.kinematicBody, yFixed = y.solidStatic || y.kinematicBody;
        if (xFixed && yFixed) return false;
    }
    // With no ignored pairs, the part lists below, which allocate, are never built.
    if (!ignored_.empty()) {
        auto collidersOf = [](const Side& s) {
            std::vector<const Collider*> out;
            if (s.collider)
                out.push_back(s.collider);
            else
                for (Collider* c : s.body->parts_) out.push_back(c);
            return out;
        };
        for (const Collider* p : collidersOf(x))
            for (const Collider* q : collidersOf(y))
                if (ignored_.count(OrderedPair(PackId(p->id()), PackId(q->id())))) return false;
    }
    return true;
}

}  // namespace mm

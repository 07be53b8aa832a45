// Contacts after a step: the touching pairs gathered from Bullet, the enter and exit messages queued
// for them, and their delivery once the step is over.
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

// Runs in three stages: Bullet's manifolds become touches, these are sorted and deduplicated by
// serial pair, and the result is merged with `pairs_`. Events are only queued here; `Deliver`
// makes the calls. The manifold pointers in `touches_` are Bullet's own, so they must be used
// before the world changes again.
void PhysicsWorld::CollectContacts() {
    std::vector<Touch>& touches = touches_;
    touches.clear();
    const int n = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes are
        // apart, so an empty one is no touch.
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        Collider* a = ColliderOf(m->getBody0(), p.m_index0);
        Collider* b = ColliderOf(m->getBody1(), p.m_index1);
        if (!a || !b || a == b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        // The swap also gives a pair the same key whichever body Bullet lists first: serials 7 and
        // 3 become (3, 7) in every step. Without it, a lasting contact could look like an exit and
        // a new enter.
        if (b->serial_ < a->serial_) std::swap(a, b);  // the older collider hears first
        touches.push_back({{a->serial_, b->serial_}, a, b, m});
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Two manifolds can name the same two colliders. The merge below takes one touch per key, so a
    // duplicate left in would queue a second enter.
    touches.erase(
        std::unique(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
        touches.end());
    // Merge the sorted touches with the sorted pairs of the last step: new ones enter, missing ones exit.
    std::vector<PairEntry>& next = pairsScratch_;
    next.clear();
    size_t i = 0, j = 0;
    // With old pairs (1,2), (1,5) and touches (1,2), (3,4): (1,2) is carried over, (1,5) exits,
    // (3,4) enters, and `next` ends as (1,2), (3,4). Both lists must be sorted by key for this to
    // work.
    while (i < pairs_.size() || j < touches.size()) {
        if (j < touches.size() && (i == pairs_.size() || touches[j].key < pairs_[i].first)) {
            const Touch& t = touches[j++];
            const bool trigger = t.a->isTrigger() || t.b->isTrigger();
            next.push_back({t.key, PairState{t.a, t.b, trigger}});
            QueueEnter(t, trigger);
        } else if (i < pairs_.size() && (j == touches.size() || pairs_[i].first < touches[j].key)) {
            PairState& s = pairs_[i++].second;
            // An exit needs both sides alive. A pair with a destroyed collider is dropped without
            // a message.
            if (s.a.Alive() && s.b.Alive()) {
                pending_.push_back({s.a, s.b, s.trigger, false, {}, {}});
                pending_.push_back({s.b, s.a, s.trigger, false, {}, {}});
            }
        } else {
            // The old state is kept, trigger flag included, so the exit will be of the same kind
            // as the enter even if `isTrigger` changes during the touch.
            next.push_back(std::move(pairs_[i++]));
            ++j;
        }
    }
    // `next` was filled in key order, so `pairs_` stays sorted for the next merge, and the swap
    // lets both lists keep their memory.
    pairs_.swap(next);
}

// Queues one event for each side, the older collider's first. A trigger event carries no contacts
// and no velocity; a collision event carries both, seen from its own `self`.
void PhysicsWorld::QueueEnter(const Touch& t, bool trigger) {
    PendingEvent ea{t.a, t.b, trigger, true, {}, {}};
    PendingEvent eb{t.b, t.a, trigger, true, {}, {}};
    if (!trigger) {
        ea.contacts = SpareContacts();
        eb.contacts = SpareContacts();
        for (int k = 0; k < t.manifold->getNumContacts(); ++k) {
            const btManifoldPoint& p = t.manifold->getContactPoint(k);
            // Manifold body 0 may be either collider of the pair.
            const bool aIsBody0 = ColliderOf(t.manifold->getBody0(), p.m_index0) == t.a;
            // Bullet gives a point on each surface, and the reported one lies halfway: heights 0
            // and -0.04 give -0.02.
            const Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 to body 0. The sign is chosen below so that each
            // event's normal points towards its own `self`.
            const Vector3 towardsBody0 = FromBt(p.m_normalWorldOnB);
            ea.contacts.push_back({point, aIsBody0 ? towardsBody0 : -towardsBody0, p.getDistance(), t.a, t.b});
            eb.contacts.push_back({point, aIsBody0 ? -towardsBody0 : towardsBody0, p.getDistance(), t.b, t.a});
        }
        // A collider without a body counts as standing still. If a body with stored velocity (0,
        // -5, 0) lands on static ground, the body's event gets (0, 5, 0) and the ground's gets (0,
        // -5, 0).
        auto vel = [](Collider* c) {
            Rigidbody* r = c->attachedRigidbody();
            return r && r->body_ ? r->stepStartVelocity_ : Vector3{};
        };
        ea.relativeVelocity = vel(t.b) - vel(t.a);
        eb.relativeVelocity = vel(t.a) - vel(t.b);
    }
    pending_.push_back(std::move(ea));
    pending_.push_back(std::move(eb));
}

// The list handed out is always empty, since `KeepContacts` clears a list before storing it; only
// its capacity is reused.
std::vector<ContactPoint> PhysicsWorld::SpareContacts() {
    if (spareContacts_.empty()) return {};
    std::vector<ContactPoint> list = std::move(spareContacts_.back());
    spareContacts_.pop_back();
    return list;
}

void PhysicsWorld::KeepContacts(PendingEvent& e) {
    // Exits and trigger events never allocated a list, so there is nothing worth storing.
    if (e.contacts.capacity() == 0) return;
    e.contacts.clear();
    spareContacts_.push_back(std::move(e.contacts));
}

// Removes the collider's pairs as well as queueing their exits, so the next merge can't report the
// same exit again. It must run while `c` is still alive, or the check below drops the messages.
// Erasing keeps the remaining pairs in sorted order.
void PhysicsWorld::QueueExitsOf(const Collider& c) {
    std::erase_if(pairs_, [&](PairEntry& e) {
        PairState& s = e.second;
        if (s.a.Get() != &c && s.b.Get() != &c) return false;
        if (s.a.Alive() && s.b.Alive()) {
            pending_.push_back({s.a, s.b, s.trigger, false, {}, {}});
            pending_.push_back({s.b, s.a, s.trigger, false, {}, {}});
        }
        return true;
    });
}

// Calls the receivers on the collider's own object, then those on its body's object when that is a
// different one. A handler may destroy objects or components, so targets and receivers are held as
// `Ref` and looked up again right before use.
void PhysicsWorld::Deliver(PendingEvent& e) {
    Collider* self = e.self.Get();
    if (!self || !e.other.Alive()) return;
    Scratch<Ref<GameObject>> targets;
    targets->emplace_back(self->gameObject());
    if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
        targets->emplace_back(body->gameObject());
    const char* name =
        e.trigger ? (e.enter ? "OnTriggerEnter" : "OnTriggerExit") : (e.enter ? "OnCollisionEnter" : "OnCollisionExit");
    for (const Ref<GameObject>& target : *targets) {
        GameObject* go = target.Get();
        if (!go) continue;
        // Receivers are gathered before the first call, so a handler that adds or removes
        // components doesn't disturb the loop over `components()`.
        Scratch<Ref<Behaviour>> receivers;
        for (auto& comp : go->components())
            if (auto* b = comp->As<Behaviour>())
                if (e.trigger ? b->Is<TriggerReceiver>() : b->Is<CollisionReceiver>()) receivers->emplace_back(b);
        for (const Ref<Behaviour>& r : *receivers) {
            Behaviour* b = r.Get();
            Collider* other = e.other.Get();
            // Checked for each receiver, because an earlier one may have destroyed the other
            // collider or disabled this behaviour.
            if (!b || !other || !b->isActiveAndEnabled()) continue;
            Engine::Current().Guard(b, name, [&] {
                if (e.trigger) {
                    auto* t = b->As<TriggerReceiver>();
                    if (e.enter)
                        t->OnTriggerEnter(*other);
                    else
                        t->OnTriggerExit(*other);
                } else {
                    Collision col;
                    col.collider = other;
                    col.rigidbody = other->attachedRigidbody();
                    col.gameObject = other->gameObject();
                    col.transform = other->transform();
                    col.relativeVelocity = e.relativeVelocity;
                    // Each receiver reads the event's own points, lent for the call (and given back
                    // however the call ends).
                    struct Lend {
                        std::vector<ContactPoint>& from;
                        std::vector<ContactPoint>& to;
                        Lend(std::vector<ContactPoint>& f, std::vector<ContactPoint>& t) : from(f), to(t) {
                            to.swap(from);
                        }
                        ~Lend() { from.swap(to); }
                        Lend(const Lend&) = delete;
                        Lend& operator=(const Lend&) = delete;
                    } lend(e.contacts, col.contacts);
                    auto* t = b->As<CollisionReceiver>();
                    if (e.enter)
                        t->OnCollisionEnter(col);
                    else
                        t->OnCollisionExit(col);
                }
            });
        }
    }
}

}  // namespace mm

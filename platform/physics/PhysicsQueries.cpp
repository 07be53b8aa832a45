// The world queries: rays, sphere casts, sphere overlaps, and the rays of vehicle wheels.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldInternals.h"

namespace mm {

using namespace bullet;

namespace {
// Raycast and SphereCast clamp to this, so an infinite maxDistance still gives a finite end point,
// and nothing beyond it is reported.
constexpr float kLongestQuery = 10000.0f;  // "no limit" for rays and casts, metres
}  // namespace

// ------------------------------------------------------------------------------------------ queries

bool PhysicsWorld::HitTriggers(QueryTriggerInteraction q) const {
    // UseGlobal defers to the world setting; any value other than these two leaves triggers out.
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
}

// The mask holds one bit per layer: layer 3 passes when bit 3 (value 8) is set. The layer must
// stay within 0..31 for the shift to be defined.
bool PhysicsWorld::Passes(const Collider& c, uint32_t mask, bool hitTriggers) const {
    return ((mask >> c.layer()) & 1u) && (hitTriggers || !c.isTrigger());
}

/// Shared broadphase test of the query callbacks: a standalone collider must pass on its own; a body is
/// looked at part by part when a hit comes in.
struct QueryAccess {
    // The user index says what type the user pointer has, so it has to be tested before either
    // cast.
    static bool MayPass(const PhysicsWorld& w, const btCollisionObject* o, uint32_t mask, bool triggers) {
        if (o->getUserIndex() == kColliderObject)
            return w.Passes(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
        // A body without colliders carries a tiny placeholder sphere, which no query may hit.
        if (o->getUserIndex() == kBodyObject)
            return !static_cast<const Rigidbody*>(o->getUserPointer())->colliders().empty();
        // Objects with any other index are not game colliders and are never reported.
        return false;
    }
    static bool Passes(const PhysicsWorld& w, const Collider& c, uint32_t mask, bool triggers) {
        return w.Passes(c, mask, triggers);
    }
};

namespace {

constexpr float kStartsInside = 1e-6f;  // hit fraction of a query that begins inside the collider

// Keeps the nearest accepted hit of a ray. The caller fills in world, mask and triggers first;
// collider stays null when nothing was hit. Both FastRay and Bullet's own rayTest feed it.
struct RayQuery : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    uint32_t mask;
    bool triggers;
    const Rigidbody* exclude = nullptr;  // a body whose own colliders the ray passes through
    Collider* collider = nullptr;
    // In world space, and set only together with collider, so read it only when collider is not
    // null.
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccess::MayPass(*world, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                    triggers);
    }
    // A refused hit returns the old fraction unchanged, so the search range does not shrink and a
    // collider behind the refused one can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child number in m_triangleIndex; ColliderOf turns
        // it into the body's collider. With no shape info, -1 selects the first one.
        Collider* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !QueryAccess::Passes(*world, *c, mask, triggers) || r.m_hitFraction <= kStartsInside)
            return m_closestHitFraction;
        if (exclude && c->attachedRigidbody() == exclude) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A normal is a direction, so only the rotation of the object applies, not its position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Ray tests against the primitive shapes in their own frame: origin o, unit direction d, at most len
// long. They give the entry distance and the outward normal; a ray that starts inside reports nothing.
bool RaySphere(const btVector3& o, const btVector3& d, float r, float len, float& t, btVector3& n) {
    // Solves t*t + 2bt + c = 0, which needs d to have unit length. With o = (0,0,-5), d = (0,0,1)
    // and r = 1: b = -5, c = 24, disc = 1, so t = 4 and the normal is (0,0,-1).
    const float b = o.dot(d), c = o.length2() - r * r;
    // c <= 0 means the origin is inside or on the sphere; b > 0 means the ray is moving away from
    // the centre.
    if (c <= 0 || b > 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t > len) return false;
    n = (o + d * t) / r;
    return true;
}

// Cuts the ray by the three pairs of faces: the entry is the latest of the near distances, the
// exit the earliest of the far ones. With half = (1,1,1), o = (-3,0.5,0) and d = (1,0,0), x gives
// 2 and 4, y and z set no limit, so t = 2 and the normal is (-1,0,0).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float len, float& t, btVector3& n) {
    float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them: it misses if it starts outside
        // them, otherwise they set no limit. This also avoids dividing by almost zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
        // When the ray travels towards the negative side, the far face comes out first.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            // The entry face looks against the ray, so its normal has the opposite sign to d on
            // that axis.
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // tmin <= 0 covers both a start inside the box and a box behind the origin; axis stays -1 only
    // if d has no usable component.
    if (axis < 0 || tmin <= 0 || tmin > len) return false;
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Intersects the ray with the endless cylinder around the segment a-b first, and falls back to an
// end sphere when the entry lies past the segment. With up = 1, r = 0.5, halfHeight = 1, o =
// (-3,0,0) and d = (1,0,0): A = 4, B = -12, C = 35, h = 4, so t = 2.5. On a false return t and n
// may already be overwritten.
bool RayCapsule(const btVector3& o, const btVector3& d, int up, float r, float halfHeight, float len, float& t,
                btVector3& n) {
    btVector3 a(0, 0, 0), b(0, 0, 0);
    a[up] = -halfHeight;
    b[up] = halfHeight;
    const btVector3 ba = b - a, oa = o - a;
    const float baba = ba.dot(ba), bard = ba.dot(d), baoa = ba.dot(oa);
    // Inside: closer to the axis segment than the radius.
    const float along = baba > 0 ? std::clamp(baoa / baba, 0.0f, 1.0f) : 0.0f;
    if ((oa - ba * along).length2() <= r * r) return false;
    // The sphere test for one end, given the vector from that end's centre to the origin. A ray
    // that just grazes the sphere counts as a miss.
    auto cap = [&](const btVector3& centreToOrigin) {
        const float bb = d.dot(centreToOrigin), cc = centreToOrigin.length2() - r * r, h = bb * bb - cc;
        if (h <= 0) return false;
        t = -bb - std::sqrt(h);
        n = (centreToOrigin + d * t) / r;
        return t > 0 && t <= len;
    };
    const float A = baba - bard * bard;
    // Here A is close to zero and the division below would blow up. The ray can only enter through
    // the end it meets first: a when it travels towards b, otherwise b. A capsule of zero height
    // also ends up here and acts as a sphere.
    if (A < 1e-8f * std::max(baba, 1e-8f)) return cap(bard > 0 ? oa : o - b);  // along the axis
    const float B = baba * d.dot(oa) - baoa * bard;
    const float C = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
    const float h = B * B - A * C;
    if (h < 0) return false;
    const float tt = (-B - std::sqrt(h)) / A;
    // The position along the segment multiplied by baba, so 0 is end a and baba is end b.
    const float y = baoa + tt * bard;
    if (y > 0 && y < baba) {
        if (tt <= 0 || tt > len) return false;
        t = tt;
        n = (oa + d * tt - ba * (y / baba)) / r;
        return true;
    }
    return cap(y <= 0 ? oa : o - b);
}

/// A closest-hit ray over the broadphase: primitives are tested directly, other shapes by Bullet.
struct FastRay : btBroadphaseRayCallback {
    RayQuery& query;
    btVector3 from, to, dir;
    float length;
    // The two points must differ, or dir has no direction; Raycast makes sure by refusing a zero
    // direction and a distance that is not positive.
    FastRay(RayQuery& q, const btVector3& f, const btVector3& t) : query(q), from(f), to(t) {
        dir = (to - from).normalized();
        length = (to - from).length();
        for (int i = 0; i < 3; ++i) {
            // The broadphase walk reads these inherited fields for its box tests. A zero component
            // gets a huge inverse in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // dir has unit length, so the walk's limit is in metres.
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // No later object can be nearer than a hit at fraction 0.
        if (query.m_closestHitFraction == 0) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!query.needsCollision(obj->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& pose = obj->getWorldTransform();
        // Only the stretch up to the best hit so far is tested, so the nearest one wins whatever
        // order the objects arrive in. A 100 m ray with a hit at 0.25 looks just 25 m far from
        // then on.
        const float reach = length * query.m_closestHitFraction;
        // The transpose of a rotation is its inverse, and the pose has no scale, so distances in
        // the shape's frame are world distances.
        const btVector3 o = pose.invXform(from), d = pose.getBasis().transpose() * dir;
        float t = 0;
        btVector3 n;
        bool hit = false;
        switch (shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), reach, t, n);
                break;
            case BOX_SHAPE_PROXYTYPE:
                // Bullet stores the box shrunk by its collision margin; this call gives back the
                // full size.
                hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), reach, t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(shape);
                hit = RayCapsule(o, d, c->getUpAxis(), c->getRadius(), c->getHalfHeight(), reach, t, n);
                break;
            }
            default: {
                btTransform a, b;
                a.setIdentity();
                b.setIdentity();
                a.setOrigin(from);
                b.setOrigin(to);
                // rayTestSingle reports its hits to the query itself, so this case returns without
                // reaching the shared code below.
                btCollisionWorld::rayTestSingle(a, b, obj, shape, pose, query);
                return true;
            }
        }
        if (hit) {
            // The fraction is of the whole ray, not of reach. No shape info is needed: a body uses
            // a primitive directly only when it has a single collider, and ColliderOf then picks
            // that one.
            btCollisionWorld::LocalRayResult r(obj, nullptr, pose.getBasis() * n, t / length);
            query.addSingleResult(r, true);
        }
        return true;
    }
};

// The sphere cast's counterpart of RayQuery, with the touch point added. Normal and point are set
// only together with collider.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal, point;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccess::MayPass(*world, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                    triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // A collider the sphere already touches at the start is passed over, and the cast carries
        // on to those beyond it.
        if (!c || !QueryAccess::Passes(*world, *c, mask, triggers) || r.m_hitFraction <= kStartsInside)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite the name, Bullet gives this point in world space for a sweep.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Gathers a collider once per contact point, so found may hold duplicates; OverlapSphere removes
// them.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccess::MayPass(*world, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                    triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap: Bullet also reports points that are near without touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, and the child index has to come from the
        // same side as the collider.
        const bool probeFirst = w0->getCollisionObject() == probe;
        Collider* c =
            ColliderOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
        if (c && QueryAccess::Passes(*world, *c, mask, triggers)) found.push_back(c);
        return 0;
    }
};

Rigidbody* BodyOf(Collider* c) {
    return c ? c->attachedRigidbody() : nullptr;
}

/// The wheels' rays: solid colliders of every layer but the car's own.
struct WheelRays : btVehicleRaycaster {
    // None of these three pointers is owned; they must stay valid as long as the vehicle casts
    // rays.
    const PhysicsWorld* physics;
    btDiscreteDynamicsWorld* world;
    const Rigidbody* chassis;
    WheelRays(const PhysicsWorld* p, btDiscreteDynamicsWorld* w, const Rigidbody* c)
        : physics(p), world(w), chassis(c) {}
    // Runs inside stepSimulation, after FixedStep has synced the transforms, so it does not sync
    // again. A null return tells the vehicle that the wheel has no ground under it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RayQuery q;
        q.world = physics;
        q.mask = kAllLayers;
        q.triggers = false;
        // A wheel's ray can start inside the car's own colliders, which must not count as ground.
        q.exclude = chassis;
        world->rayTest(from, to, q);
        if (!q.collider) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, q.m_closestHitFraction);
        // Normalizing a zero normal is undefined, so straight up stands in for it.
        result.m_hitNormalInWorld = q.normal.length2() > 0 ? q.normal.normalized() : btVector3(0, 1, 0);
        result.m_distFraction = q.m_closestHitFraction;
        return const_cast<btCollisionObject*>(q.m_collisionObject);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    const Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused too.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    // Scene changes since the last step must reach Bullet first, or the ray would test old poses.
    SyncTransforms();
    const float length = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayQuery q;
    q.world = this;
    q.mask = mask;
    q.triggers = HitTriggers(triggers);
    FastRay ray(q, from, to);
    impl_->broadphase.rayTest(from, to, ray);
    if (!q.collider) return false;
    // Callers that only need yes or no may pass null; on a miss the struct is left untouched.
    if (hit) {
        hit->distance = q.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(q.normal.length2() > 0 ? q.normal.normalized() : q.normal);
        hit->collider = q.collider;
        hit->rigidbody = BodyOf(q.collider);
    }
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                              QueryTriggerInteraction triggers, RaycastHit* hit) {
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
    SyncTransforms();
    const float length = std::min(maxDistance, kLongestQuery);
    // One probe shape is shared and overwritten by each cast, so two casts must not overlap in
    // time.
    impl_->probeSphere = btSphereShape(radius);
    const btTransform from = Pose(origin, Quaternion::identity());
    const btTransform to = Pose(origin + dir * length, Quaternion::identity());
    SweepQuery q;
    q.world = this;
    q.mask = mask;
    q.triggers = HitTriggers(triggers);
    impl_->world.convexSweepTest(&impl_->probeSphere, from, to, q, 0);
    if (!q.collider) return false;
    if (hit) {
        // This is how far the centre travels, not the distance to the touch point. A sphere of
        // radius 0.5 cast down from height 3 onto flat ground reports about 2.5, with the point on
        // the ground.
        hit->distance = q.m_closestHitFraction * length;
        hit->point = FromBt(q.point);
        hit->normal = FromBt(q.normal.length2() > 0 ? q.normal.normalized() : q.normal);
        hit->collider = q.collider;
        hit->rigidbody = BodyOf(q.collider);
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, uint32_t mask,
                                                   QueryTriggerInteraction triggers) {
    if (!(radius > 0)) return {};
    SyncTransforms();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only compares it with what is there. It
    // borrows the sphere, which therefore has to be declared first.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(centre, Quaternion::identity()));
    OverlapQuery q;
    q.world = this;
    q.probe = &probe;
    q.mask = mask;
    q.triggers = HitTriggers(triggers);
    impl_->world.contactTest(&probe, q);
    // Sorting by serial puts duplicates side by side, as std::unique needs, and makes the result
    // follow the order in which colliders were added instead of Bullet's pair order.
    std::sort(q.found.begin(), q.found.end(), [](Collider* a, Collider* b) { return a->serial_ < b->serial_; });
    q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
    return q.found;
}

namespace bullet {
// The caller owns the result, which keeps all three pointers without owning them.
std::unique_ptr<btVehicleRaycaster> MakeWheelRays(const PhysicsWorld* world, btDiscreteDynamicsWorld* bullet,
                                                  const Rigidbody* chassis) {
    return std::make_unique<WheelRays>(world, bullet, chassis);
}
}  // namespace bullet

}  // namespace mm

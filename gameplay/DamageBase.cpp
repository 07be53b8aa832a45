/*
 * Carries a shot from its launch to its hit messages, for the hit-scan RayShoot and the projectile
 * Damage. Both look up a pool entry in Awake: with one, the object goes back to the pool after use
 * and may be enabled again; without one it is destroyed. OnEnable therefore handles reuse, while
 * Start covers the first run. The owner has to be set before a ray shot's Start, because the
 * collision exclusions and the ray are worked out from it. Enemy and Player on a ray, and isPlayer
 * on an explosion, choose who can be hurt and which message is sent.
 */
#include "gameplay/DamageBase.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scratch.h"
#include "platform/core/Time.h"
#include "platform/packages/Weapons.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "player/HealthManager.h"

using namespace mm;

namespace {
constexpr const char* kApplyDamage = "ApplyDamage";
constexpr const char* kReceiveDamage = "ReceiveDamage";
constexpr float kExplosionUpwards = 3.0f;
// How far past an owner's collider a ray starts again, and how many of the owner's colliders it may
// pass through before giving up.
constexpr float kStepPastOwner = 0.01f;
constexpr int kMaxOwnerPasses = 8;

bool TaggedAny(const GameObject& go, std::initializer_list<const char*> tags) {
    return std::any_of(tags.begin(), tags.end(), [&](const char* t) { return go.CompareTag(t); });
}

// A shot's effect or explosion: from the shared pool when the scene has one, else a plain instance.
GameObject* CreateEffect(const std::shared_ptr<Prefab>& templ, Vector3 position, Quaternion rotation) {
    if (WeaponObjectPool* pool = WeaponObjectPool::Shared()) return pool->Spawn(templ, position, rotation);
    return Instantiate(templ, position, rotation);
}
}  // namespace

// ---- DamageBase ----

bool DamageBase::DoDamageCheck(const GameObject& target) const {
    return std::none_of(IgnoreTag.begin(), IgnoreTag.end(), [&](const std::string& t) { return target.CompareTag(t); });
}

void DamageBase::SetOwner(GameObject* owner) {
    Owner = owner;
}

void DamageBase::Describe(TypeInfo<DamageBase>& t) {
    t.Field("Effect", &DamageBase::Effect)
        .Field("Owner", &DamageBase::Owner)
        .Field("Damage", &DamageBase::Damage)
        .Field("objectPool", &DamageBase::objectPool)
        .Field("TargetTag", &DamageBase::TargetTag)
        .Field("IgnoreTag", &DamageBase::IgnoreTag)
        .Op("SetOwner", &DamageBase::SetOwner);
}

// ---- RayShoot ----

void RayShoot::Awake() {
    objPool = GetComponent<WeaponPoolEntry>();
}

// The first enabling comes before Start, with actived still false, so it only books the return to
// the pool and Start fires. A reused shot gets no second Start, so it has to fire here.
void RayShoot::OnEnable() {
    WeaponPoolEntry* entry = objPool.Get();
    if (!entry) return;
    entry->ReturnAfter(LifeTime);
    if (actived) ShootRay();
}

void RayShoot::Start() {
    ShootRay();
}

// Keeps the shot's own collider from touching the shooter: first the collider on Owner itself,
// then those under the shooter's root, inactive ones included. A shot without a collider has
// nothing to exclude.
void RayShoot::IgnoreOwnerColliders() {
    Collider* own = GetComponent<Collider>();
    if (!own) return;
    GameObject& owner = *Owner;
    if (Collider* c = owner.GetComponent<Collider>()) Physics::IgnoreCollision(*own, *c);
    Transform* root = owner.transform()->root();
    Scratch<Collider*> colliders;
    root->gameObject()->GetComponentsInChildren<Collider>(*colliders, true);
    for (Collider* c : *colliders)
        if (c != own) Physics::IgnoreCollision(*own, *c);
}

bool RayShoot::CastPastOwner(Vector3 origin, Vector3 direction, RaycastHit& hit) const {
    // The ray is cast from inside or beside the shooter; its own body is never what it hits.
    const Transform* ownerRoot = Owner.Alive() ? Owner->transform()->root() : nullptr;
    float left = static_cast<float>(Range);
    // Each hit on the shooter moves the start just beyond it and shortens what is left: with Range
    // 10000 and an own collider at 0.5, the next ray starts at 0.51 with 9999.49 to go. Passes 0
    // to 8 allow nine casts; a ninth hit on the owner counts as no hit.
    for (int pass = 0; pass <= kMaxOwnerPasses && left > 0; ++pass) {
        if (!Physics::Raycast(origin, direction, &hit, left)) return false;
        if (!ownerRoot || !hit.transform()->IsChildOf(ownerRoot)) return true;
        const float step = hit.distance + kStepPastOwner;
        origin = origin + direction * step;
        left -= step;
    }
    return false;
}

void RayShoot::Deal(const RaycastHit& hit) {
    GameObject& target = *hit.gameObject();
    // Enemy is tested first, so it wins when both flags are set; with neither set the shot shows
    // its effects but sends no damage.
    if (Enemy) {
        if (!target.CompareTag("Player")) return;
        // A player form without its health is a content fault: the shot stops here.
        (void)target.RequireComponent<HealthManager>("HealthManager for RayShoot (it is tagged Player)");
        target.SendMessage(kApplyDamage, Arg(DamageBase::Damage), false);
    } else if (Player) {
        if (target.CompareTag("Enemy")) {
            target.RequireComponent<Animator>("Animator for RayShoot (it is tagged Enemy)").SetTrigger("Hit");
            target.SendMessage(kReceiveDamage, Arg(DamageBase::Damage), false);
        } else if (target.CompareTag("EnemyCar")) {
            target.SendMessage(kReceiveDamage, Arg(DamageBase::Damage), false);
        }
    }
}

void RayShoot::ShootRay() {
    actived = true;
    IgnoreOwnerColliders();
    Transform* tf = transform();
    const Vector3 origin = tf->position();
    const Vector3 forward = tf->forward();
    RaycastHit hit;
    const bool any = CastPastOwner(origin, forward, hit);
    AimPoint = any ? hit.point : origin + forward * static_cast<float>(Range);
    GameObject* explosion = Explosion ? CreateEffect(Explosion, AimPoint, tf->rotation()) : nullptr;
    if (any) Deal(hit);
    if (explosion) {
        explosion->transform()->SetForward(forward);
        if (auto* d = explosion->GetComponent<DamageBase>()) d->TargetTag = TargetTag;
    }
    if (LineRenderer* line = Trail.Get()) {
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, origin);
        line->SetPosition(1, AimPoint);
    }
    // A pooled shot was already given its return time in OnEnable; only an unpooled one is removed
    // here.
    if (!objPool.Alive()) Destroy(gameObject(), LifeTime);
}

void RayShoot::Describe(TypeInfo<RayShoot>& t) {
    t.Base<DamageBase>()
        .Field("Range", &RayShoot::Range)
        .Field("AimPoint", &RayShoot::AimPoint)
        .Field("Explosion", &RayShoot::Explosion)
        .Field("LifeTime", &RayShoot::LifeTime)
        .Field("Trail", &RayShoot::Trail)
        .Field("objPool", &RayShoot::objPool)
        .Field("actived", &RayShoot::actived)
        .Field("Enemy", &RayShoot::Enemy)
        .Field("Player", &RayShoot::Player)
        .Op("ShootRay", &RayShoot::ShootRay);
}

// ---- Damage ----

void Damage::Awake() {
    objPool = GetComponent<WeaponPoolEntry>();
}

void Damage::OnEnable() {
    // A pooled projectile comes back with the flag from its last use; left set, it could never go
    // off again.
    spent_ = false;
    timetemp = Time::time();
}

void Damage::Start() {
    if (Owner.Alive() && Owner->GetComponent<Collider>()) timetemp = Time::time();
}

void Damage::Update() {
    WeaponPoolEntry* entry = objPool.Get();
    if (entry && !entry->Active()) return;
    // A projectile set off by contact with TimeActive 0 has no fuse. With TimeActive 3 and a start
    // at 12 s it goes off in the first update at or after 15 s; with HitedActive off and
    // TimeActive 0, in its first active update.
    if ((!HitedActive || TimeActive > 0) && Time::time() >= timetemp + TimeActive) Active();
}

void Damage::OnCollisionEnter(const Collision& collision) {
    WeaponPoolEntry* entry = objPool.Get();
    if (entry && !entry->Active() && WeaponObjectPool::Shared()) return;
    if (spent_ || !HitedActive || !collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    // Touching an ignored tag or the projectile's own tag doesn't use it up: it stays live and can
    // still go off on a later contact.
    if (!DoDamageCheck(other) || other.CompareTag(tag())) return;
    if (!Explosive) NormalDamage(collision);
    Active();
}

void Damage::Active() {
    if (spent_) return;  // the fuse and a contact in the same frame set it off once
    // Set before the damage goes out, so a message that leads back here finds the projectile
    // spent.
    spent_ = true;
    if (Explosive) ExplosionDamage();
    if (WeaponPoolEntry* entry = objPool.Get()) {
        entry->Return();
    } else {
        Destroy(gameObject());
    }
}

void Damage::NormalDamage(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (other && TaggedAny(*other, {"Enemy", "EnemyCar"}))
        other->SendMessage(kReceiveDamage, Arg(DamageBase::Damage), false);
}

void Damage::ExplosionDamage() {
    const Vector3 centre = transform()->position();
    // The messages below can destroy objects, so the colliders are held as references that can be
    // tested again at their turn, not as raw pointers.
    std::vector<Ref<Collider>> inRange;
    for (Collider* c : Physics::OverlapSphere(centre, ExplosionRadius)) inRange.emplace_back(c);
    for (const Ref<Collider>& ref : inRange) {
        Collider* c = ref.Get();
        if (!c) continue;  // removed by an earlier message
        GameObject& go = *c->gameObject();
        if (!DoDamageCheck(go)) continue;
        if (isPlayer) {
            if (!TaggedAny(go, {"Enemy", "EnemyCar", "Building"})) continue;
            go.SendMessage(kReceiveDamage, Arg(DamageBase::Damage), false);
        } else {
            if (!TaggedAny(go, {"Player", "PlayerCar"})) continue;
            go.SendMessage(kApplyDamage, Arg(DamageBase::Damage), false);
        }
        // The push is reached only by targets that passed the tag tests. Each collider found
        // brings the full Damage, with no falloff towards the edge.
        if (Rigidbody* rb = c->attachedRigidbody())
            rb->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kExplosionUpwards);
    }
}

void Damage::Describe(TypeInfo<Damage>& t) {
    t.Base<DamageBase>()
        .Field("Explosive", &Damage::Explosive)
        .Field("ExplosionRadius", &Damage::ExplosionRadius)
        .Field("ExplosionForce", &Damage::ExplosionForce)
        .Field("HitedActive", &Damage::HitedActive)
        .Field("TimeActive", &Damage::TimeActive)
        .Field("timetemp", &Damage::timetemp)
        .Field("objPool", &Damage::objPool)
        .Field("isPlayer", &Damage::isPlayer)
        .Op("Active", &Damage::Active);
}

#pragma once
// What a shot does when it hits: the components on the projectile templates that the weapons package
// fires. DamageBase holds what every shot has (damage, owner, tags it never hurts); RayShoot is an
// instant hit-scan shot; Damage is a physical projectile that hits on contact or explodes. Hits become
// the game's two messages: "ApplyDamage" to a player form, "ReceiveDamage" to an enemy, both sent
// without requiring a receiver and carrying the whole-number damage.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

namespace mm {
class GameObject;
class LineRenderer;
class Prefab;
class WeaponPoolEntry;
}  // namespace mm

/// Fields every shot carries and the test of the tags it never damages.
class DamageBase : public mm::Behaviour {
public:
    std::shared_ptr<mm::Prefab> Effect;           ///< hit effect (only its presence matters)
    mm::Ref<mm::GameObject> Owner;                ///< the shooter; set by the launcher
    int Damage = 20;                              ///< damage of one hit
    mm::Ref<mm::WeaponPoolEntry> objectPool;      ///< pool entry (not used by the hit rules)
    std::vector<std::string> TargetTag{"Enemy"};  ///< handed on to the explosion of a ray shot
    std::vector<std::string> IgnoreTag;           ///< tags that are never damaged

    /// False when the target's tag is one of IgnoreTag.
    bool DoDamageCheck(const mm::GameObject& target) const;
    /// Who fired the shot (the launcher calls it on every shot it creates).
    void SetOwner(mm::GameObject* owner);

    static void Describe(mm::TypeInfo<DamageBase>& t);
};

/// An instant shot: one ray along the shot's forward axis when it first runs (and again each time a
/// pooled shot is enabled after that).
class RayShoot : public DamageBase {
public:
    int Range = 10000;                      ///< ray length
    mm::Vector3 AimPoint;                   ///< where the last ray ended
    std::shared_ptr<mm::Prefab> Explosion;  ///< created where the ray ends
    float LifeTime = 1.0f;                  ///< seconds the shot object lives
    mm::Ref<mm::LineRenderer> Trail;        ///< drawn from the shot's position to AimPoint
    mm::Ref<mm::WeaponPoolEntry> objPool;   ///< the pool entry on this object (found at creation)
    bool actived = false;                   ///< fired at least once
    bool Enemy = false;                     ///< fired by an enemy
    bool Player = false;                    ///< fired by the player

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// One hit-scan shot.
    void ShootRay();

    static void Describe(mm::TypeInfo<RayShoot>& t);

private:
    // The nearest hit along the ray that is not part of the owner; false when there is none.
    bool CastPastOwner(mm::Vector3 origin, mm::Vector3 direction, mm::RaycastHit& hit) const;
    void IgnoreOwnerColliders();
    void Deal(const mm::RaycastHit& hit);
};

/// A physical projectile: sets off on contact (or when its fuse runs out), hurting what it touched or
/// everything within its explosion radius.
class Damage : public DamageBase, public mm::CollisionReceiver {
public:
    bool Explosive = false;                ///< hits by area instead of by contact
    float ExplosionRadius = 20;            ///< area radius
    float ExplosionForce = 1000;           ///< push given to rigid bodies in the area
    bool HitedActive = true;               ///< a collision sets the projectile off
    float TimeActive = 0;                  ///< fuse, seconds after enabling
    float timetemp = 0;                    ///< game time of enabling (or of the first frame)
    mm::Ref<mm::WeaponPoolEntry> objPool;  ///< the pool entry on this object (found at creation)
    bool isPlayer = false;                 ///< fired by the player

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const mm::Collision& collision) override;

    /// Sets the projectile off: the area damage when Explosive, then the projectile leaves.
    void Active();
    /// Damage to everything in the explosion radius.
    void ExplosionDamage();
    /// Damage to what the projectile touched.
    void NormalDamage(const mm::Collision& collision);

    static void Describe(mm::TypeInfo<Damage>& t);

private:
    bool spent_ = false;  // set off since it was last enabled
};

#pragma once
// The weapons package: launchers that fire projectile templates, movers that fly them, and a shared pool
// that reuses shot and effect objects instead of creating and destroying one per shot.
//
// A WeaponLauncher creates its Projectile at the muzzle, pointed at its Target (or straight ahead) with
// a random cone of Spread degrees, at most once every FireRate seconds. Fire() fires one shot when the
// rate allows; content binds it to buttons and animation events. With `Automatic` set the launcher fires
// by itself, at its rate, for as long as its trigger is held (SetTrigger(true) ... SetTrigger(false)),
// which is how code or an animation state keeps a gun firing. The target is set from outside
// (SetTarget, or the Target field), or found: with TargetTags listed, an empty or lost target is replaced
// at each shot by the nearest active object carrying one of the tags within TargetRange.
//
// Each shot hears who fired it through its operation "SetOwner" (the shooting object): every component
// of the shot's object that registers that operation gets it before the shot's first frame (for a
// pooled shot, before it is enabled again). A WeaponProjectile on it also takes the launcher's target
// for homing.
//
// WeaponObjectPool: one per scene (WeaponObjectPool::Shared() finds it). Spawn hands out an inactive
// object made earlier from the same template, or makes a new one; every object it makes carries a
// WeaponPoolEntry, which is on the object before any of its components wake up, so they can find it
// when they are created. Return switches the object off for reuse, where it is (a shot at the top of the
// scene stays there, so handing it out again moves nothing in the hierarchy); ReturnAfter does it later
// (scaled time). Reserve makes objects ahead of need, waiting switched off behind those that have been
// out before (those are handed out first, so a shot that has fired once fires again at once, as it would
// have without the reservation): each launcher reserves, when it starts, as many shots as it can have in
// flight, and the templates its shot names (the effects a shot creates where it lands) as many again; it
// gives the reservation back when it goes. A template that still runs dry gets as many spares as it has
// objects, made beside the new one, so the pool doubles towards the size the fight needs instead of
// growing one object at each new peak. Returned objects are kept idle up to maxPerTemplate, or up to what
// is reserved or twice the most ever out at once when that is more, so a fight that ebbs and flows
// destroys and rebuilds nothing. Without a pool, launchers create plain instances, and shots remove
// themselves.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace mm {

class GameObject;
class Prefab;
class Transform;
class TypeRegistry;
class WeaponObjectPool;

/// Registers WeaponLauncher, WeaponProjectile, WeaponObjectPool and WeaponPoolEntry.
void RegisterWeaponTypes(TypeRegistry& registry);

/// Marks an object that a WeaponObjectPool made and owns; the pool adds it to every object it makes.
class WeaponPoolEntry : public Behaviour {
public:
    Ref<WeaponObjectPool> pool;  ///< the pool the object goes back to

    /// True while the object is handed out (between Spawn and Return).
    bool Active() const { return inUse_; }
    /// Gives the object back to its pool now (destroys it when the pool is gone).
    void Return();
    /// Gives the object back after `seconds` of scaled time (a later call replaces an earlier one).
    void ReturnAfter(float seconds);

    void Update() override;
    static void Describe(TypeInfo<WeaponPoolEntry>& t);

private:
    friend class WeaponObjectPool;
    void OnDestroy() override;

    bool inUse_ = false;
    float returnAt_ = -1;  // game time of a scheduled return; negative: none
    float takenAt_ = 0;    // game time it was handed out
    std::string key_;      // the template the object was made from
};

/// Shared store of reusable shot and effect objects.
class WeaponObjectPool : public Behaviour {
public:
    int maxPerTemplate = 64;  ///< idle objects kept per template at least (see above); more are destroyed

    /// The enabled pool of the active scenes, or null.
    static WeaponObjectPool* Shared();

    /// Called with an object after it is posed and before it wakes up or is enabled.
    using Prepare = std::function<void(GameObject&)>;

    /// An object of the template at a world pose, active: a returned one reused, or a new one.
    /// `prepare` (optional) sets it up before any of its callbacks run. Throws MissingReference when
    /// the template is empty.
    GameObject* Spawn(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                      const Prepare& prepare = {});
    /// The same for a live object used as a template (copied like Instantiate does).
    GameObject* Spawn(GameObject* original, Vector3 position, Quaternion rotation, const Prepare& prepare = {});
    /// Switches the object off for reuse. An object the pool did not make is destroyed.
    void Return(GameObject* object);
    /// Returns the object after `seconds` of scaled time.
    void ReturnAfter(GameObject* object, float seconds);

    /// Adds `count` to what is reserved for the template, and for each template its components name,
    /// and makes idle objects now until as many of each exist. Throws MissingReference when the
    /// template is empty.
    void Reserve(const std::shared_ptr<Prefab>& prefab, int count);
    /// Takes back a reservation made with the same template and count; the objects stay in the pool.
    void Release(const std::shared_ptr<Prefab>& prefab, int count);
    /// The longest time (scaled seconds) an object of the template has been out before it came back; 0
    /// until one has come back.
    float LongestUse(const std::shared_ptr<Prefab>& prefab) const;
    /// Objects of the template: made so far, and handed out now.
    int madeCount(const std::shared_ptr<Prefab>& prefab) const;
    int inUseCount(const std::shared_ptr<Prefab>& prefab) const;

    /// Idle objects waiting for reuse, over all templates.
    int idleCount() const;
    /// Objects made so far (reused ones counted once, spares included).
    int createdCount() const { return created_; }

    void OnDestroy() override;
    static void Describe(TypeInfo<WeaponObjectPool>& t);

private:
    friend class WeaponPoolEntry;
    GameObject* Take(const std::string& key, Vector3 position, Quaternion rotation, const Prepare& prepare);
    GameObject* Adopt(GameObject* made, const std::string& key, Vector3 position, Quaternion rotation,
                      const Prepare& prepare);
    Transform* Storage();

    // Objects of one template: those waiting for reuse, how many were ever made, how many are out now
    // and at most, how many are reserved, and the longest one was out.
    struct Stock {
        std::vector<Ref<GameObject>> idle;
        int made = 0;
        int inUse = 0;
        int peak = 0;
        int reserved = 0;
        float longestUse = 0;
    };
    /// Spares to make beside a new object of a template of which `made` exist: as many again.
    static int SparesFor(int made);
    /// Idle objects of the template kept when they come back.
    int KeepIdle(const Stock& stock) const;
    void MakeSpares(Stock& stock, const std::string& key, int spares, const std::function<GameObject*()>& make);
    void HandedOut(Stock& stock, WeaponPoolEntry& entry);
    static std::string KeyOf(const Prefab& prefab);
    void Reserve(const std::shared_ptr<Prefab>& prefab, int count, int depth);

    std::unordered_map<std::string, Stock> stock_;  // by template
    std::string keyScratch_;   // the template key of the current Spawn, its storage kept between calls
    Ref<GameObject> storage_;  // inactive holder under which new objects are made
    int created_ = 0;
};

/// Moves a shot forward at Speed, optionally turning toward its target. A shot with a dynamic Rigidbody
/// is given a velocity instead, and the physics flies it.
class WeaponProjectile : public Behaviour {
public:
    float Speed = 80;       ///< metres per second along the shot's forward axis
    bool Homing = false;    ///< turn toward Target while flying
    float TurnSpeed = 180;  ///< degrees per second of turning while homing
    Ref<Transform> Target;  ///< what a homing shot flies at (set by the launcher)
    float LifeTime = 0;     ///< seconds until the shot is removed (returned or destroyed); 0: never by itself

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    static void Describe(TypeInfo<WeaponProjectile>& t);

private:
    void TurnTowardTarget(float dt);
    float bornAt_ = 0;  // game time of the launch
};

/// Fires a projectile template at a rate toward a target.
class WeaponLauncher : public Behaviour {
public:
    std::shared_ptr<Prefab> Projectile;   ///< what a shot creates
    float FireRate = 0.5f;                ///< seconds between two shots
    Ref<Transform> Muzzle;                ///< where shots start and which way they face; empty: this object
    Ref<Transform> Target;                ///< what shots are aimed at; empty: straight ahead
    Vector3 AimOffset{0, 0, 0};           ///< added to the target's position when aiming (e.g. its chest)
    std::vector<std::string> TargetTags;  ///< tags of objects found as targets when none is set
    float TargetRange = 200;              ///< metres within which a tagged target is found
    float Spread = 0;                     ///< degrees of random deviation from the aim
    int ShotsPerFire = 1;                 ///< projectiles created by one shot
    bool Automatic = false;               ///< fire by itself while the trigger is held
    bool UsePool = true;                  ///< take shots from the scene's WeaponObjectPool when there is one
    Ref<GameObject> Owner;                ///< who fires (sent to each shot); empty: this object's root

    /// Fires one shot when FireRate allows it (and there is a projectile); true when it fired.
    bool TryFire();
    /// Fires one shot when FireRate allows it. Bound to buttons and animation events.
    void Fire();
    /// Holds (true) or releases (false) the trigger of the automatic mode.
    void SetTrigger(bool held);
    /// Aims at this object from now on (null: no target).
    void SetTarget(GameObject* target);
    /// The nearest active object tagged with one of TargetTags within TargetRange, or null.
    Transform* FindTarget() const;

    bool triggerHeld() const { return triggerHeld_; }
    /// Shots fired so far.
    int shotsFired() const { return shotsFired_; }
    /// The objects of the latest shot (empty before the first).
    const std::vector<Ref<GameObject>>& lastShot() const { return lastShot_; }

    /// Shots this launcher keeps reserved in the shared pool (0 before it starts, or without a pool).
    int reservedShots() const { return reserved_; }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    static void Describe(TypeInfo<WeaponLauncher>& t);

private:
    void Launch(Transform& muzzle);
    Quaternion AimRotation(const Transform& muzzle) const;

    bool triggerHeld_ = false;
    bool hasFired_ = false;
    float lastFireTime_ = 0;
    int shotsFired_ = 0;
    std::vector<Ref<GameObject>> lastShot_;
    Ref<WeaponObjectPool> reservedIn_;          // the pool holding this launcher's reservation
    std::shared_ptr<Prefab> reservedTemplate_;  // what was reserved (Projectile may change later)
    int reserved_ = 0;
};

}  // namespace mm

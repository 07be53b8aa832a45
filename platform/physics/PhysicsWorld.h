#pragma once
// The physics step of the engine: a Bullet world holding the enabled colliders and bodies, kept in step
// with the transforms, stepped once per fixed step, with trigger and collision callbacks delivered after
// each step (see Physics.h). Settings come from config/physics.json:
//   { "gravity": [0, -9.81, 0],
//     "queriesHitTriggers": true,
//     "ignoreLayerCollisions": [["Player", "Loose"], [10, 11]] }
// Layers are written by name (config/layers.json) or number.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Physics.h"

class btPersistentManifold;

namespace mm {

class Collider;
class Rigidbody;
class Transform;
class Vehicle;

/// The world settings of config/physics.json.
struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};      ///< world gravity
    bool queriesHitTriggers = true;     ///< default trigger choice of queries
    std::array<uint32_t, 32> collides;  ///< bit b of entry a: layers a and b collide

    PhysicsSettings() { collides.fill(0xFFFFFFFFu); }
    /// Reads the JSON form above; throws ContentError naming `file` and the bad key.
    static PhysicsSettings FromJson(const Json& j, const std::string& file);
    /// Reads a file; `name` is how errors call it ("config/physics.json").
    static PhysicsSettings LoadFile(const std::filesystem::path& file, const std::string& name);
};

/// The physics subsystem (Engine::AddSubsystem<PhysicsWorld>(), done by physics::AddSubsystems).
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The current engine's physics world, or null (no engine, or none added).
    static PhysicsWorld* Current();

    /// Replaces the settings (gravity, layer matrix, trigger choice).
    void SetSettings(const PhysicsSettings& s);
    const PhysicsSettings& settings() const { return settings_; }
    /// Reads config/physics.json under the content folder when it exists; a bad file is logged with its
    /// error and the defaults stay. Runs by itself before the first step or query.
    void LoadSettings();

    Vector3 gravity() const { return settings_.gravity; }
    void SetGravity(Vector3 g);
    bool queriesHitTriggers() const { return settings_.queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    /// Pushes moved transforms and changed shapes into Bullet.
    void SyncTransforms();

    // ---- queries (see Physics.h) ----
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
                 RaycastHit* hit);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                    QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t mask, QueryTriggerInteraction triggers);

    // ---- engine steps ----
    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    // ---- used by the components ----
    void Add(Collider& c);
    void Remove(Collider& c);
    void Forget(Collider& c);  ///< destroyed: exits delivered now
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(Vehicle& v);
    void Remove(Vehicle& v);
    void RebuildShape(Collider& c);
    void BodySettingsChanged(Rigidbody& b);
    void StructureChanged() { structureDirty_ = true; }

    struct Impl;  // the Bullet objects

private:
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    struct Touch {
        std::pair<uint64_t, uint64_t> key;  // serials, older first
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
    };
    struct PendingEvent {
        Ref<Collider> self, other;
        bool trigger = false;
        bool enter = false;
        std::vector<ContactPoint> contacts;  // from self's side
        Vector3 relativeVelocity;
    };

    void EnsureConfigured();
    bool BuildVehicle(Vehicle& v);
    Rigidbody* OwnerBody(const Collider& c) const;
    void RebuildStructure();
    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void RebuildCompound(Rigidbody& b);
    void SyncBody(Rigidbody& b);
    void SyncCollider(Collider& c);
    void SyncLayers();  // objects whose layer changed re-enter the broadphase (at each step)
    void PlaceStandalone(Collider& c);
    void WriteBack();
    void CollectContacts();
    void QueueExitsOf(const Collider& c);
    void QueueEnter(const Touch& t, bool trigger);
    std::vector<ContactPoint> SpareContacts();  // an empty list, with room when a delivered one was kept
    void KeepContacts(PendingEvent& e);         // keeps a delivered event's list for the next enter
    void Deliver(PendingEvent& e);
    void Refilter();
    bool PairAllowed(const void* objA, const void* objB) const;
    bool Passes(const Collider& c, uint32_t mask, bool hitTriggers) const;
    bool HitTriggers(QueryTriggerInteraction q) const;
    friend struct PhysicsFilter;
    friend struct QueryAccess;

    std::unique_ptr<Impl> impl_;
    PhysicsSettings settings_;
    bool configured_ = false;
    bool structureDirty_ = true;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // What sits on a watched transform (its watch data): the engine lists the transforms that moved, and
    // a sync visits only those.
    struct TransformWatch {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
    };
    TransformWatch& WatchOf(Transform& t);
    void Unwatch(Transform& t);
    std::unordered_map<const Transform*, std::unique_ptr<TransformWatch>> watches_;  // the transform points at its own
    // Scratch of SyncTransforms.
    std::vector<Transform*> moved_;
    std::vector<Rigidbody*> movedBodies_;
    std::vector<Collider*> movedColliders_;
    std::vector<Vehicle*> vehicles_;
    std::set<std::pair<uint64_t, uint64_t>> ignored_;  // collider object ids, smaller first
    using PairEntry = std::pair<std::pair<uint64_t, uint64_t>, PairState>;
    std::vector<PairEntry> pairs_;  // touching pairs, sorted by the two colliders' serials
    std::vector<PairEntry> pairsScratch_;
    std::vector<Touch> touches_;
    std::vector<PendingEvent> pending_;
    std::vector<std::vector<ContactPoint>> spareContacts_;
    uint64_t nextSerial_ = 1;
};

}  // namespace mm

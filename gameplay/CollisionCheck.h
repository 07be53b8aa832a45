#pragma once
// A contact trigger that crushes enemies (layers 10 and 11: "ReceiveDamage" with 500) and throws loose
// bodies (layer 8) away from itself.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

/// Crushes enemies and pushes loose bodies that enter its trigger volume.
class CollisionCheck : public mm::Behaviour, public mm::TriggerReceiver {
public:
    /// Health taken from a crushed enemy.
    static constexpr float kCrushDamage = 500.0f;
    /// Explosion push on a loose body: force, and radius in metres around this object.
    static constexpr float kPushForce = 30.0f;
    static constexpr float kPushRadius = 15.0f;
    /// Layers of enemies and of loose bodies.
    static constexpr int kEnemyLayer = 10;
    static constexpr int kEnemyVehicleLayer = 11;
    static constexpr int kLooseBodyLayer = 8;

    void OnTriggerEnter(mm::Collider& other) override;

    static void Describe(mm::TypeInfo<CollisionCheck>& t);
};

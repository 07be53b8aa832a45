#pragma once
// The health of everything the player can destroy (enemies on foot, enemy vehicles, traffic vehicles,
// buildings): damage, the health bar, and the death of each kind.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "player/Mortal.h"

namespace mm {
class AudioClip;
class GameObject;
class Image;
}  // namespace mm

class GamePlayManager;

/// Receives the named message "ReceiveDamage"; at zero health runs the death of its kind.
class EnemyHealthManager : public mm::Behaviour, public Mortal {
public:
    /// A dead enemy's effects and drops appear this far above its origin (metres).
    static constexpr float kDropRaise = 2.0f;

    bool dead = false;                         ///< the death has started; later damage is ignored
    float Health = 0;                          ///< current health; not clamped
    float TotalHealth = 0;                     ///< full health, for the bar
    mm::Ref<mm::Image> HB;                     ///< health bar (optional)
    bool EnemyCar = false;                     ///< kind: enemy vehicle
    bool TrafficCar = false;                   ///< kind: traffic vehicle (two levels below its root)
    mm::Ref<mm::GameObject> explosion;         ///< switched on when a vehicle dies
    int RandReward = 0;                        ///< last drop: 0 health pack, 1 coin
    int RandEffect = 0;                        ///< last death effect index
    mm::Ref<mm::GameObject> effect;            ///< the death effect created
    mm::Ref<GamePlayManager> GP;               ///< the scene's set-up (first frame)
    mm::Ref<mm::GameObject> reward;            ///< the pickup created
    mm::Vector3 temp;                          ///< own position raised by 2 metres
    int scoreReward = 0;                       ///< score for this enemy
    bool isBuilding = false;                   ///< kind: building
    std::shared_ptr<mm::AudioClip> destSound;  ///< a building's collapse sound

    void Start() override;
    /// Alive until the death has started.
    bool IsAlive() const override { return !dead; }
    /// Removes Damage from Health; at 0 or below starts the death once.
    void ReceiveDamage(float Damage);
    /// The timed part of the death: kill count, drop, real-time wait, removal.
    mm::Routine DestroyEnemy();

    static void Describe(mm::TypeInfo<EnemyHealthManager>& t);

private:
    // The death of each kind, in its order of steps.
    void DieAsEnemyCar();
    void DieAsTrafficCar();
    void DieAsBuilding();
    void DieOnFoot();
    // Steps shared by the kinds.
    void DeathEffect();
    void RemoveMarker();
    void SwitchOnExplosion();
    void ScoreAward();
};

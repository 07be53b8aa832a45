#pragma once
// What a player form picks up or falls into: water loses the level, a coin counts for the level, a
// health pack restores half of the missing health. Sits on each form beside its HealthManager and an
// audio source.
#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace mm {
class AudioClip;
}  // namespace mm

/// Pickup and water rules of a player form, by the tag of the trigger it enters.
class WaterCollision : public mm::Behaviour, public mm::TriggerReceiver {
public:
    std::shared_ptr<mm::AudioClip> coin;  ///< played when a coin is collected
    std::shared_ptr<mm::AudioClip> hp;    ///< played when a health pack is collected
    float currentHealth = 0;              ///< health that was missing when the last health pack was taken

    /// Share of the missing health a health pack gives back.
    static constexpr float kHealShare = 0.5f;

    void OnTriggerEnter(mm::Collider& other) override;

    static void Describe(mm::TypeInfo<WaterCollision>& t);
};

#pragma once
// The health of one player form (robot, car, animal): damage, healing, the health bar, the damage
// flash and the form's death, which loses the level once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
class Image;
class Transform;
}  // namespace mm

/// Health of a player form; receives the named message "ApplyDamage".
class HealthManager : public mm::Behaviour {
public:
    mm::Ref<mm::Transform> player;                           ///< the form's own transform (first frame)
    float playerHealth = 0;                                  ///< current health; not clamped
    float MaxHealth = 0;                                     ///< full health; must be above 0
    mm::Ref<mm::Image> playerHealthSlider;                   ///< health bar (filled image)
    mm::Ref<mm::GameObject> DamagImg;                        ///< damage flash, shown for 0.3 s after each hit
    std::vector<mm::Ref<mm::GameObject>> disableControlles;  ///< hidden at death
    mm::Ref<mm::GameObject> blast;                           ///< explosion of the car form's death
    bool robot = false;                                      ///< this is the robot form
    bool Car = false;                                        ///< this is the car form
    bool Zebra = false;                                      ///< this is the animal form
    std::vector<mm::Ref<mm::GameObject>> bulletParticles;    ///< gun effects, off at the robot's death
    bool deadOnce = true;                                    ///< the death has not been handled yet

    /// Seconds of real time the damage flash stays.
    static constexpr float kFlashSeconds = 0.3f;

    void Start() override;
    void OnDisable() override;
    /// Removes health (a negative amount heals); at 0 or below the form dies once.
    void ApplyDamage(float Damage);
    /// Fill of the health bar = playerHealth / MaxHealth.
    void UpdateSlider();
    /// Deactivates every entry of disableControlles, in order.
    void DisableAllControlles();
    /// Hides the damage flash after kFlashSeconds of real time.
    mm::Routine CloseImg();

    static void Describe(mm::TypeInfo<HealthManager>& t);

private:
    void Die();
    double flashClosingFrom_ = -1;  // real-time clock of the frame whose hit started the latest closing
};

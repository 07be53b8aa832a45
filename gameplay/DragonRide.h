#pragma once
// Riding the dragon: the robot climbs on when it stands close enough and the player presses "Ride";
// from then on the stick flies the dragon and its breath and fire-ball buttons show, while the robot
// sits in the saddle (its action buttons and form switching put away, its health bar, its health and
// the enemies' aim unchanged). "Land" sets the robot down beside the dragon, which stops and hovers.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class GameObject;
class Transform;
}  // namespace mm
class DragonAniamtor;
class Transformation;

/// Sits on the dragon beside its DragonAniamtor, which stays switched off until the robot climbs on.
class DragonRide : public mm::Behaviour {
public:
    mm::Ref<Transformation> forms;          ///< the scene's form switching: the robot and its controls
    mm::Ref<DragonAniamtor> flight;         ///< the dragon's own controls, on while ridden
    mm::Ref<mm::GameObject> saddle;         ///< where the robot sits
    mm::Ref<mm::GameObject> rideButton;     ///< shown while the robot stands close enough
    mm::Ref<mm::GameObject> landButton;     ///< shown while riding
    mm::Ref<mm::GameObject> attackButtons;  ///< the breath and fire-ball buttons, shown while riding
    float rideDistance = 6.0f;              ///< metres between robot and dragon within which it can climb on
    float landOffset = 3.5f;                ///< metres to the dragon's right where the robot is set down
    bool riding = false;

    void Start() override;
    void Update() override;

    /// Climbs on, if the robot is the current form and stands close enough.
    void Ride();
    /// Sets the robot down beside the dragon.
    void Land();
    /// Whether Ride() would climb on now.
    bool CanRide() const;

    static void Describe(mm::TypeInfo<DragonRide>& t);

private:
    void StopDragon();
    void HideRobotButtons(mm::GameObject& controls);
    mm::Ref<mm::Transform> robotParent_;                  // where the robot hung before it climbed on
    std::vector<mm::Ref<mm::GameObject>> hiddenButtons_;  // the robot's buttons put away for the ride
};

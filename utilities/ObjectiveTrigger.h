#pragma once
// A place the player has to reach: a trigger volume on an objective's finish point. The level controller
// shows the point when its objective comes up; the first player form to enter it completes the objective.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

/// Completes the current objective (GameManager::TaskComplete) when a player form enters the volume.
class ObjectiveTrigger : public mm::Behaviour, public mm::TriggerReceiver {
public:
    std::vector<std::string> PlayerTags{"Player", "PlayerCar"};  ///< tags of the player's forms
    bool done = false;                                           ///< the objective has been reached

    void OnEnable() override;
    void OnTriggerEnter(mm::Collider& other) override;

    static void Describe(mm::TypeInfo<ObjectiveTrigger>& t);
};

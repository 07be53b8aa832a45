#pragma once
// The four robot forms of the gameplay scene. Every robot prefab instance (form, camera, on-screen
// controls, shot trail carrier) is authored inactive; on Awake the lineup switches on the robot chosen
// in robot selection and points the scene's references at it, before any Start of the scene runs.
// The chosen robot's camera is not switched on here: it becomes GamePlayManager.robotCam, which the
// set-up switches on when play starts (after the intro on a first visit).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class GameObject;
}  // namespace mm

class Enemy_Wave_Spawner;
class GamePlayManager;
class Transformation;

/// One robot of the lineup: the parts of one robot prefab instance.
struct RobotEntry {
    mm::Ref<mm::GameObject> Form;          ///< the robot form (carries its HealthManager, PlayerController...)
    mm::Ref<mm::GameObject> Camera;        ///< the robot's camera rig
    mm::Ref<mm::GameObject> Controls;      ///< the robot's on-screen controls
    mm::Ref<mm::GameObject> TrailCarrier;  ///< carries the trail renderer of the robot's shots

    /// Fields for content.
    static void Describe(mm::TypeInfo<RobotEntry>& t);
};

/// Activates the chosen robot (GameManager::CurrentPlayer) and rebinds the scene to it.
class RobotLineup : public mm::Behaviour {
public:
    std::vector<RobotEntry> Robots;       ///< one per robot index, in robot-selection order
    mm::Ref<GamePlayManager> Manager;     ///< gets Player, bulletCannon, robotCam
    mm::Ref<Transformation> Switcher;     ///< gets Player, PlayerCamera, PlayerControl, currentPlayer
    mm::Ref<Enemy_Wave_Spawner> Spawner;  ///< gets Player
    mm::Ref<mm::GameObject> Map;          ///< carries the minimap; its target becomes the chosen form

    void Awake() override;
    /// The entry used for a robot index: clamped into 0..Robots.size()-1 (-1 when the lineup is empty).
    int PickIndex(int robotIndex) const;
    /// Switches the Form, Controls and TrailCarrier of entry `index` on and rebinds every reference above
    /// to it (an empty Form, Manager, Switcher, Spawner or Map stops there).
    void Apply(int index);

    static void Describe(mm::TypeInfo<RobotLineup>& t);
};

#pragma once
// The gameplay scene's set-up: sky, skins of the chosen robot, the goal line, the start point, the
// one-time intro and the start of play; also the scene-wide content that enemies read (score targets,
// death effects, the floating score text, the drops).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
class Material;
class Prefab;
class Text;
class Texture;
}  // namespace mm

/// Prepares the gameplay scene on its first frame; one per scene, beside the Enemy_Wave_Spawner.
class GamePlayManager : public mm::Behaviour {
public:
    std::vector<mm::Ref<mm::GameObject>> SpawnPoints;          ///< the robot's start pose, one per level
    mm::Ref<mm::GameObject> Player;                            ///< the robot form
    mm::Ref<mm::GameObject> Animal;                            ///< the animal form
    mm::Ref<mm::GameObject> Car;                               ///< the car form
    mm::Ref<mm::GameObject> RobotToCar;                        ///< robot-to-car transformation model
    mm::Ref<mm::GameObject> RobotToAnimal;                     ///< robot-to-animal transformation model
    mm::Ref<mm::Text> ins;                                     ///< the level's goal line
    std::vector<std::shared_ptr<mm::Texture>> RobotTextures;   ///< robot skins, one per robot
    std::vector<std::shared_ptr<mm::Texture>> AnimalTextures;  ///< animal skins, one per robot
    std::vector<std::shared_ptr<mm::Texture>> CarTextures;     ///< car skins, one per robot
    std::vector<int> LevelPoints;                              ///< score that completes each level
    std::vector<std::shared_ptr<mm::Prefab>> Effects;          ///< enemy death effects
    mm::Ref<mm::Text> AnimText;                                ///< floating score text of a kill
    std::shared_ptr<mm::Prefab> healthPack;                    ///< health pickup dropped by enemies
    std::shared_ptr<mm::Prefab> coin;                          ///< coin dropped by enemies
    mm::Ref<mm::GameObject> bulletCannon;                      ///< carries the trail of the robot's shots
    std::vector<std::shared_ptr<mm::Material>> bulletmat;      ///< shot trail material, one per robot
    std::vector<std::shared_ptr<mm::Material>> skyMat;         ///< sky materials by sky index
    mm::Ref<mm::GameObject> cutSceneObj;                       ///< the intro; activating it plays it
    mm::Ref<mm::GameObject> canvasObj;                         ///< the gameplay UI canvas
    mm::Ref<mm::GameObject> minimapObj;                        ///< carries the minimap's canvas
    mm::Ref<mm::GameObject> robotCam;                          ///< the robot camera

    /// Seconds of scaled time the intro lasts.
    static constexpr float kCutSceneSeconds = 55.0f;

    void Start() override;
    /// Skins, shot trail material, goal line and start point.
    void SpawnPlayer();
    /// Plays the intro and starts CloseScene.
    void CutSceneWork();
    /// Ends the intro after kCutSceneSeconds and starts play.
    mm::Routine CloseScene();
    /// The intro's Skip button: ends the intro at once as if it had run to its end (it counts as
    /// seen); nothing happens when no intro plays.
    void SkipCutScene();

    static void Describe(mm::TypeInfo<GamePlayManager>& t);

private:
    /// Shows the gameplay UI, the minimap and the robot camera, and starts the waves.
    void StartPlay();
    /// The end of the intro: remembered as seen, hidden, play starts.
    void EndCutScene();

    mm::RoutineHandle closing_;  // the running CloseScene, stopped by a skip
    bool cutScenePlaying_ = false;
};

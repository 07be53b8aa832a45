#pragma once
// Form switching: robot <-> car (option one) and robot <-> animal (option two), with a transformation
// model, a 2 s real-time wait, the health carried over and the camera, controls and buttons of the new form.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class AudioClip;
class GameObject;
class Sprite;
}  // namespace mm

/// Switches the form the player controls; publishes it in currentPlayer.
class Transformation : public mm::Behaviour {
public:
    bool RobotPlayer = false;                           ///< robot is current or arriving
    bool AnimalPlayer = false;                          ///< animal is current or arriving
    bool CarPlayer = false;                             ///< car is current or arriving
    mm::Ref<mm::GameObject> PlayerCamera;               ///< the robot's camera
    mm::Ref<mm::GameObject> CarCamera;                  ///< the car's camera
    mm::Ref<mm::GameObject> AnimalCamera;               ///< the animal's camera
    mm::Ref<mm::GameObject> Player;                     ///< the robot form
    mm::Ref<mm::GameObject> Car;                        ///< the car form
    mm::Ref<mm::GameObject> Animal;                     ///< the animal form
    mm::Ref<mm::GameObject> PlayerControl;              ///< the robot's on-screen controls
    mm::Ref<mm::GameObject> CarControl;                 ///< the car's on-screen controls
    mm::Ref<mm::GameObject> AnimalControl;              ///< the animal's on-screen controls
    mm::Ref<mm::GameObject> Joystick;                   ///< movement joystick (shown through its canvas group)
    mm::Ref<mm::GameObject> TransformBtn1;              ///< car switch button
    mm::Ref<mm::GameObject> TransformBtn2;              ///< animal switch button
    mm::Ref<mm::GameObject> tutorialScreen;             ///< shown after the first switch to the animal
    mm::Ref<mm::GameObject> RobotToCar;                 ///< robot<->car model ("ToCar", "ToRobot")
    mm::Ref<mm::GameObject> RobotToAnimal;              ///< robot<->animal model ("ToAnimal", "ToRobot")
    std::shared_ptr<mm::Sprite> CarTrnsfrm;             ///< icon: switch to the car
    std::shared_ptr<mm::Sprite> RobotTrnsfrm;           ///< icon: switch back to the robot
    std::shared_ptr<mm::Sprite> AnimalTrnsfrm;          ///< icon: switch to the animal
    mm::Ref<mm::GameObject> map;                        ///< carries the minimap
    std::vector<std::shared_ptr<mm::AudioClip>> Sound;  ///< transformation sounds
    mm::Vector3 temp;                                   ///< raised arrival position
    mm::Ref<mm::GameObject> currentPlayer;              ///< the form the player controls now

    /// Seconds of real time a switch takes.
    static constexpr float kSwitchSeconds = 2.0f;
    /// How far above the model a car or animal arrives.
    static constexpr float kArrivalRaise = 1.2f;

    /// Robot -> car, or car -> robot.
    void TransformOptionOne();
    /// Robot -> animal, or animal -> robot.
    void TransformOptionTwo();
    /// Ends a car switch.
    mm::Routine DoTransformOptionOne();
    /// Ends an animal switch.
    mm::Routine DoTransformOptionTwo();

    static void Describe(mm::TypeInfo<Transformation>& t);

private:
    /// Shows (alpha 1, interactable, blocks input rays) or hides the joystick through its canvas group.
    void ShowJoystick(bool shown);
    /// Switches a transformation model on and fires its animation trigger.
    void StartModel(mm::GameObject& model, const std::string& trigger);
    /// Plays one random clip of Sound on the model's audio source.
    void PlaySwitchSound(mm::GameObject& model);
    /// The arriving form takes the leaving form's health and redraws its bar.
    void HandOver(mm::GameObject& from, mm::GameObject& to);
    /// The minimap follows the form and enemies see it as the current one.
    void Publish(mm::GameObject& form);
};

/*
 * Swaps the player between robot, car and animal in two halves. The TransformOption methods flip
 * the form flags, hide the buttons, the leaving form and its camera, and start an animated model
 * in its place; the matching coroutine waits, then puts the arriving form there, carries the
 * health over and publishes it. During the wait the flags already name the arriving form while
 * currentPlayer still names the leaving one. Car and animal lead only back to the robot, so there
 * is no direct way between them.
 */
#include "gameplay/Transformation.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/packages/MiniMap.h"
#include "platform/services/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "player/HealthManager.h"

using namespace mm;

namespace {

constexpr const char* kTutorialKey = "Tutorial";

/// Puts `mover` at the position, then the rotation, of `target`.
void PlaceAt(GameObject& mover, const GameObject& target) {
    mover.transform()->SetPosition(target.transform()->position());
    mover.transform()->SetRotation(target.transform()->rotation());
}

}  // namespace

void Transformation::ShowJoystick(bool shown) {
    CanvasGroup& group = Joystick->RequireComponentInChildren<CanvasGroup>("CanvasGroup on the joystick", true);
    // The group is changed in all three ways because alpha 0 alone would leave an unseen joystick
    // that still catches touches.
    group.SetAlpha(shown ? 1.0f : 0.0f);
    group.interactable = shown;
    group.blocksRaycasts = shown;
}

void Transformation::StartModel(GameObject& model, const std::string& trigger) {
    model.SetActive(true);
    model.RequireComponentInChildren<Animator>("Animator on the transformation model", true).SetTrigger(trigger);
}

void Transformation::PlaySwitchSound(GameObject& model) {
    if (Sound.empty()) throw MissingReference("Transformation.Sound is empty");
    const auto& clip = Sound[static_cast<size_t>(GlobalRandom().Range(0, static_cast<int>(Sound.size())))];
    model.RequireComponentInChildren<AudioSource>("AudioSource on the transformation model", true).PlayOneShot(clip);
}

void Transformation::HandOver(GameObject& from, GameObject& to) {
    HealthManager& arriving = to.RequireComponentInChildren<HealthManager>("HealthManager on the arriving form", true);
    // The raw amount is copied, not a share of the maximum: 60 health leaving is 60 health
    // arriving, even if the two forms differ in MaxHealth.
    arriving.playerHealth =
        from.RequireComponentInChildren<HealthManager>("HealthManager on the leaving form", true).playerHealth;
    arriving.UpdateSlider();
}

void Transformation::Publish(GameObject& form) {
    map->RequireComponentInChildren<MiniMap>("MiniMap", true).SetTarget(&form);
    // Robot_AI measures its distance to this reference, so enemies turn to the new form from here
    // on, not from the button press.
    currentPlayer = &form;
}

void Transformation::TransformOptionOne() {
    if (RobotPlayer) {
        // The flags change before the coroutine starts because it reads them to learn the
        // direction. A second call during the wait would therefore start the way back; hiding both
        // buttons keeps the player from making one.
        RobotPlayer = false;
        CarPlayer = true;
        TransformBtn1->SetActive(false);
        TransformBtn2->SetActive(false);
        PlaceAt(*RobotToCar, *Player);
        ShowJoystick(false);
        PlayerControl->SetActive(false);
        Player->SetActive(false);
        PlayerCamera->SetActive(false);
        StartModel(*RobotToCar, "ToCar");
    } else if (CarPlayer) {
        CarPlayer = false;
        RobotPlayer = true;
        TransformBtn1->SetActive(false);
        TransformBtn2->SetActive(false);
        ShowJoystick(false);
        PlaceAt(*RobotToCar, *Car);
        CarControl->SetActive(false);
        Car->SetActive(false);
        CarCamera->SetActive(false);
        StartModel(*RobotToCar, "ToRobot");
    } else {
        // The animal has no way to the car, so with neither flag set nothing starts and no sound
        // plays.
        return;
    }
    StartCoroutine(DoTransformOptionOne());
    PlaySwitchSound(*RobotToCar);
}

// Mirrors option one with the animal's parts and its own model; a car is turned away by the final
// return.
void Transformation::TransformOptionTwo() {
    if (RobotPlayer) {
        RobotPlayer = false;
        AnimalPlayer = true;
        TransformBtn1->SetActive(false);
        TransformBtn2->SetActive(false);
        PlaceAt(*RobotToAnimal, *Player);
        ShowJoystick(false);
        PlayerControl->SetActive(false);
        Player->SetActive(false);
        PlayerCamera->SetActive(false);
        StartModel(*RobotToAnimal, "ToAnimal");
    } else if (AnimalPlayer) {
        RobotPlayer = true;
        AnimalPlayer = false;
        TransformBtn1->SetActive(false);
        TransformBtn2->SetActive(false);
        PlaceAt(*RobotToAnimal, *Animal);
        AnimalControl->SetActive(false);
        ShowJoystick(false);
        Animal->SetActive(false);
        AnimalCamera->SetActive(false);
        PlayerControl->SetActive(true);
        StartModel(*RobotToAnimal, "ToRobot");
    } else {
        return;
    }
    StartCoroutine(DoTransformOptionTwo());
    PlaySwitchSound(*RobotToAnimal);
}

Routine Transformation::DoTransformOptionOne() {
    // The direction is fixed before the wait, so a later change of the flags cannot turn this
    // switch round halfway.
    const bool toCar = CarPlayer;
    if (!toCar && !RobotPlayer) co_return;
    // Real time keeps the length at 2 s even when the game's time scale is changed or zero.
    co_await WaitForSecondsRealtime(kSwitchSeconds);
    if (toCar) {
        Car->transform()->SetPosition(RobotToCar->transform()->position());
        // The car arrives kArrivalRaise above the model: a model at height 3 gives 4.2.
        temp = Car->transform()->position() + Vector3(0, kArrivalRaise, 0);
        Car->transform()->SetPosition(temp);
        Car->transform()->SetRotation(RobotToCar->transform()->rotation());
        // Health is handed over while the car is still inactive, so it is switched on with the
        // robot's amount already set.
        HandOver(*Player, *Car);
        RobotToCar->SetActive(false);
        Car->SetActive(true);
        CarCamera->SetActive(true);
        CarControl->SetActive(true);
        TransformBtn1->RequireComponentInChildren<Image>("Image on the car switch button", true).sprite = RobotTrnsfrm;
        // The animal button stays hidden, since option two does nothing for a car.
        TransformBtn1->SetActive(true);
        Publish(*Car);
    } else {
        // The pose comes from the car, which has been inactive since the model took its place; the
        // robot gets no raise.
        PlaceAt(*Player, *Car);
        HandOver(*Car, *Player);
        RobotToCar->SetActive(false);
        Player->SetActive(true);
        PlayerCamera->SetActive(true);
        PlayerControl->SetActive(true);
        TransformBtn1->RequireComponentInChildren<Image>("Image on the car switch button", true).sprite = CarTrnsfrm;
        TransformBtn1->SetActive(true);
        TransformBtn2->SetActive(true);
        ShowJoystick(true);
        Publish(*Player);
    }
}

Routine Transformation::DoTransformOptionTwo() {
    const bool toAnimal = AnimalPlayer;
    if (!toAnimal && !RobotPlayer) co_return;
    co_await WaitForSecondsRealtime(kSwitchSeconds);
    if (toAnimal) {
        PlaceAt(*Animal, *RobotToAnimal);
        temp = Animal->transform()->position() + Vector3(0, kArrivalRaise, 0);
        Animal->transform()->SetPosition(temp);
        HandOver(*Player, *Animal);
        RobotToAnimal->SetActive(false);
        Animal->SetActive(true);
        AnimalCamera->SetActive(true);
        AnimalControl->SetActive(true);
        TransformBtn2->RequireComponentInChildren<Image>("Image on the animal switch button", true).sprite =
            RobotTrnsfrm;
        TransformBtn2->SetActive(true);
        Publish(*Animal);
        // The first arrival as an animal marks the tutorial as seen, then shows it; with the key
        // present, later switches skip it.
        if (!Settings().HasKey(kTutorialKey)) {
            Settings().SetInt(kTutorialKey, 1);
            tutorialScreen->SetActive(true);
        }
    } else {
        PlaceAt(*Player, *RobotToAnimal);
        HandOver(*Animal, *Player);
        RobotToAnimal->SetActive(false);
        Player->SetActive(true);
        PlayerCamera->SetActive(true);
        PlayerControl->SetActive(true);
        // The car button comes back with its icon untouched, since the switch to the animal
        // changed only the other one.
        TransformBtn1->SetActive(true);
        TransformBtn2->RequireComponentInChildren<Image>("Image on the animal switch button", true).sprite =
            AnimalTrnsfrm;
        TransformBtn2->SetActive(true);
        ShowJoystick(true);
        Publish(*Player);
    }
}

void Transformation::Describe(TypeInfo<Transformation>& t) {
    t.Field("RobotPlayer", &Transformation::RobotPlayer)
        .Field("AnimalPlayer", &Transformation::AnimalPlayer)
        .Field("CarPlayer", &Transformation::CarPlayer)
        .Field("PlayerCamera", &Transformation::PlayerCamera)
        .Field("CarCamera", &Transformation::CarCamera)
        .Field("AnimalCamera", &Transformation::AnimalCamera)
        .Field("Player", &Transformation::Player)
        .Field("Car", &Transformation::Car)
        .Field("Animal", &Transformation::Animal)
        .Field("PlayerControl", &Transformation::PlayerControl)
        .Field("CarControl", &Transformation::CarControl)
        .Field("AnimalControl", &Transformation::AnimalControl)
        .Field("Joystick", &Transformation::Joystick)
        .Field("TransformBtn1", &Transformation::TransformBtn1)
        .Field("TransformBtn2", &Transformation::TransformBtn2)
        .Field("tutorialScreen", &Transformation::tutorialScreen)
        .Field("RobotToCar", &Transformation::RobotToCar)
        .Field("RobotToAnimal", &Transformation::RobotToAnimal)
        .Field("CarTrnsfrm", &Transformation::CarTrnsfrm)
        .Field("RobotTrnsfrm", &Transformation::RobotTrnsfrm)
        .Field("AnimalTrnsfrm", &Transformation::AnimalTrnsfrm)
        .Field("map", &Transformation::map)
        .Field("Sound", &Transformation::Sound)
        .Field("temp", &Transformation::temp)
        .Field("currentPlayer", &Transformation::currentPlayer);
    // The coroutines are registered by name too, so each checks the flags itself instead of
    // relying on a TransformOption call before it.
    t.Op("TransformOptionOne", &Transformation::TransformOptionOne)
        .Op("TransformOptionTwo", &Transformation::TransformOptionTwo)
        .Op("DoTransformOptionOne", &Transformation::DoTransformOptionOne)
        .Op("DoTransformOptionTwo", &Transformation::DoTransformOptionTwo);
}

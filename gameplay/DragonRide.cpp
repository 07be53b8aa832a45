/*
 * Moves the robot between walking and riding, with the riding flag deciding which half is active.
 * While it is clear, Update shows the ride button whenever CanRide allows it; Ride then parks the
 * robot in the saddle, swaps the buttons and enables the DragonAniamtor. Land undoes this: it
 * stops the dragon, puts the robot back under its old parent and brings back the buttons that Ride
 * hid. The robot, its controls and the switching buttons are reached through the shared
 * Transformation.
 */
#include "gameplay/DragonRide.h"

#include "gameplay/DragonAniamtor.h"
#include "gameplay/Transformation.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchButton.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

using namespace mm;

namespace {

/// The robot's walking and fighting parts: its input, its motor and its attacks, off while it sits in
/// the saddle, so the attack key does not make it punch from the dragon's back.
void SetWalking(GameObject& robot, bool on) {
    if (auto* control = robot.GetComponent<ThirdPersonUserControl>()) control->SetEnabled(on);
    if (auto* motor = robot.GetComponent<ThirdPersonCharacter>()) motor->SetEnabled(on);
    if (auto* fighter = robot.GetComponent<PlayerController>()) fighter->SetEnabled(on);
    if (auto* body = robot.GetComponent<Rigidbody>()) {
        // Cleared both ways, so the robot neither takes its run into the saddle nor starts walking
        // with old speed.
        body->SetVelocity(Vector3::zero());
        body->SetIsKinematic(!on);
    }
    if (auto* animator = robot.GetComponent<Animator>()) {
        animator->SetFloat("Forward", 0.0f);
        animator->SetFloat("Turn", 0.0f);
        animator->SetBool("Melee", false);
        animator->SetBool("Sword", false);
    }
}

}  // namespace

void DragonRide::Start() {
    if (!forms) throw MissingReference(gameObject()->Path() + " DragonRide.forms is not set");
    if (!flight) throw MissingReference(gameObject()->Path() + " DragonRide.flight is not set");
    flight->SetEnabled(riding);
}

bool DragonRide::CanRide() const {
    if (riding) return false;
    const Transformation& f = *forms;
    GameObject* robot = f.Player.Get();
    // Only the robot climbs on, and not in the middle of a form switch.
    if (!robot || !robot->activeInHierarchy() || !f.RobotPlayer || f.currentPlayer.Get() != robot) return false;
    const Vector3 gap = robot->transform()->position() - transform()->position();
    // Squares are compared, which spares the root: at 6 m the limit is 36, so a gap of (3, 0, 5),
    // 34, is near enough and (4, 0, 5), 41, is not. Height counts as well.
    return gap.sqrMagnitude() <= rideDistance * rideDistance;
}

void DragonRide::Update() {
    if (riding) return;
    const bool near = CanRide();
    if (rideButton->activeSelf() != near) rideButton->SetActive(near);
}

void DragonRide::Ride() {
    // Checked again, because the robot may have moved off since Update last showed the button.
    if (!CanRide()) return;
    Transformation& f = *forms;
    GameObject& robot = *f.Player;
    riding = true;
    SetWalking(robot, false);
    // Must be read before the robot is hung on the saddle, or Land would put it back under the
    // saddle.
    robotParent_ = robot.transform()->parent();
    robot.transform()->SetParent(saddle->transform(), false);
    robot.transform()->SetLocalPosition(Vector3::zero());
    robot.transform()->SetLocalRotation(Quaternion::identity());
    HideRobotButtons(*f.PlayerControl);
    f.TransformBtn1->SetActive(false);
    f.TransformBtn2->SetActive(false);
    rideButton->SetActive(false);
    landButton->SetActive(true);
    attackButtons->SetActive(true);
    flight->SetEnabled(true);
}

void DragonRide::Land() {
    if (!riding) return;
    Transformation& f = *forms;
    riding = false;
    // The controls go off first; still running, their next physics step would write the stick's
    // values over the zeros set by StopDragon.
    flight->SetEnabled(false);
    StopDragon();
    landButton->SetActive(false);
    attackButtons->SetActive(false);
    if (GameObject* robot = f.Player.Get()) {
        Transform& t = *robot->transform();
        t.SetParent(robotParent_.Get(), true);
        // With an offset of 3.5, a dragon at (10, 8, 0) whose right is (1, 0, 0) sets the robot
        // down at (13.5, 8, 0). Only the yaw is taken over, so a banking dragon still leaves the
        // robot upright.
        t.SetPositionAndRotation(transform()->position() + transform()->right() * landOffset,
                                 Quaternion::Euler(0, transform()->eulerAngles().y, 0));
        SetWalking(*robot, true);
    }
    for (const Ref<GameObject>& button : hiddenButtons_)
        if (GameObject* b = button.Get()) b->SetActive(true);
    hiddenButtons_.clear();
    f.TransformBtn1->SetActive(true);
    f.TransformBtn2->SetActive(true);
}

void DragonRide::HideRobotButtons(GameObject& controls) {
    // The health bar, damage flash and crosshair stay; the robot's action buttons go.
    hiddenButtons_.clear();
    for (Transform* child : controls.transform()->children()) {
        GameObject& go = *child->gameObject();
        // Buttons already hidden are not recorded, so Land doesn't bring up one that was off
        // before the ride.
        if (go.activeSelf() && (go.GetComponent<Button>() || go.GetComponent<TouchButton>())) {
            go.SetActive(false);
            hiddenButtons_.emplace_back(&go);
        }
    }
}

void DragonRide::StopDragon() {
    // Nobody holds the stick any more: the dragon settles into its hover.
    if (auto* animator = GetComponent<Animator>()) {
        animator->SetFloat("Forward", 0.0f);
        animator->SetFloat("Turn", 0.0f);
    }
    flight->forwardMove = 0;
    flight->turnMove = 0;
}

void DragonRide::Describe(TypeInfo<DragonRide>& t) {
    t.Field("forms", &DragonRide::forms)
        .Field("flight", &DragonRide::flight)
        .Field("saddle", &DragonRide::saddle)
        .Field("rideButton", &DragonRide::rideButton)
        .Field("landButton", &DragonRide::landButton)
        .Field("attackButtons", &DragonRide::attackButtons)
        .Field("rideDistance", &DragonRide::rideDistance)
        .Field("landOffset", &DragonRide::landOffset)
        .Field("riding", &DragonRide::riding);
    t.Op("Ride", &DragonRide::Ride).Op("Land", &DragonRide::Land);
}

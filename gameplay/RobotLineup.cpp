/*
 * Turns the chosen robot index into one active robot form and points the scene's shared references
 * at it. Awake takes the index from GameManager, PickIndex makes it usable, and Apply switches the
 * parts on and writes them into the set-up, the form switcher, the wave spawner and the minimap.
 * This happens in Awake so that the Start methods of those components already find the chosen
 * robot.
 */
#include "gameplay/RobotLineup.h"

#include <string>

#include "framework/GameManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Transformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/packages/MiniMap.h"

using namespace mm;

void RobotEntry::Describe(TypeInfo<RobotEntry>& t) {
    t.Field("Form", &RobotEntry::Form)
        .Field("Camera", &RobotEntry::Camera)
        .Field("Controls", &RobotEntry::Controls)
        .Field("TrailCarrier", &RobotEntry::TrailCarrier);
}

void RobotLineup::Awake() {
    const int index = PickIndex(GameManager::Instance().CurrentPlayer);
    // An empty lineup gives -1 and leaves the references as authored.
    if (index >= 0) Apply(index);
}

int RobotLineup::PickIndex(int robotIndex) const {
    const int count = static_cast<int>(Robots.size());
    if (count == 0) {
        LogError("RobotLineup on " + gameObject()->Path() + ": Robots is empty; no robot form is switched on");
        return -1;
    }
    if (robotIndex >= 0 && robotIndex < count) return robotIndex;
    // With four robots, index 7 becomes 3 and index -2 becomes 0, each with a warning.
    const int used = robotIndex < 0 ? 0 : count - 1;
    LogWarning("RobotLineup on " + gameObject()->Path() + ": robot index " + std::to_string(robotIndex) +
               " is out of range 0.." + std::to_string(count - 1) + "; using robot " + std::to_string(used));
    return used;
}

void RobotLineup::Apply(int index) {
    const RobotEntry& robot = Robots.at(static_cast<size_t>(index));
    // Form is required and is resolved before anything is switched on; Controls and TrailCarrier
    // may be empty and are then skipped.
    GameObject* form = robot.Form.operator->();
    // The camera stays as authored: GamePlayManager switches it on when play starts.
    form->SetActive(true);
    if (GameObject* controls = robot.Controls.Get()) controls->SetActive(true);
    if (GameObject* trail = robot.TrailCarrier.Get()) trail->SetActive(true);

    Manager->Player = form;
    Manager->bulletCannon = robot.TrailCarrier;
    Manager->robotCam = robot.Camera;

    Switcher->Player = form;
    Switcher->PlayerCamera = robot.Camera;
    Switcher->PlayerControl = robot.Controls;
    // Robot_AI reads currentPlayer in its Update, so a form has to be set here before the first
    // frame.
    Switcher->currentPlayer = form;

    Spawner->Player = form;

    Map->RequireComponentInChildren<MiniMap>("MiniMap for RobotLineup.Map", true).SetTarget(form);
}

void RobotLineup::Describe(TypeInfo<RobotLineup>& t) {
    t.Field("Robots", &RobotLineup::Robots)
        .Field("Manager", &RobotLineup::Manager)
        .Field("Switcher", &RobotLineup::Switcher)
        .Field("Spawner", &RobotLineup::Spawner)
        .Field("Map", &RobotLineup::Map);
}

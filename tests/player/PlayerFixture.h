#pragma once
// A robot on a ground plane: the engine on the simulated clock with physics, animation, drawing and
// input steps, the game's content folder, every type the robot needs, a stand-in level controller and
// stand-in enemies that record the damage they receive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "framework/LevelOutcome.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/audio/Register.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/Register.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"
#include "player/Mortal.h"
#include "player/PlayerController.h"
#include "player/Register.h"
#include "utilities/Register.h"

namespace playertest {

/// Stands in for the level controller: counts the level checks that reach it.
class LevelControllerStandIn : public mm::Behaviour, public LevelOutcome {
public:
    std::vector<int> checks;  ///< reason index of every OnLevelCheck
    bool TimerPaused = false;
    void OnLevelCheck(int reason) override { checks.push_back(reason); }
    void SetTimerPaused(bool paused) override { TimerPaused = paused; }
    static void Describe(mm::TypeInfo<LevelControllerStandIn>&) {}
};

/// Stands in for the enemies' health: records each damage message.
class EnemyHealthStandIn : public mm::Behaviour, public Mortal {
public:
    bool dead = false;            ///< read by the robot's aiming
    std::vector<float> received;  ///< every ReceiveDamage argument
    bool IsAlive() const override { return !dead; }
    void ReceiveDamage(float damage) { received.push_back(damage); }
    static void Describe(mm::TypeInfo<EnemyHealthStandIn>& t) {
        t.Field("dead", &EnemyHealthStandIn::dead).Op("ReceiveDamage", &EnemyHealthStandIn::ReceiveDamage);
    }
};

/// The folder holding the game's content.
inline std::string GameContent() {
    return std::string(MM_TEST_FIXTURES) + "/../../content";
}

/// A state machine for enemies: "Idle", and "Hurt" once the trigger "Hit" is set.
inline std::shared_ptr<mm::AnimatorController> EnemyController() {
    static const auto controller =
        mm::AnimatorController::FromJson(mm::Json::parse(R"({ "parameters": [ { "name": "Hit", "type": "trigger" } ],
            "layers": [ { "name": "Base", "states": [
              { "name": "Idle", "transitions": [ { "to": "Hurt", "conditions": [ { "parameter": "Hit", "mode": "If" } ] } ] },
              { "name": "Hurt" } ] } ] })"),
                                         "enemy.controller.json");
    return controller;
}

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        mm::SetLogToStderr(false);
        mm::SetContentRoot(GameContent());
        mm::LoadLayerTable();
        mm::TypeRegistry& types = mm::Types();
        mm::input::RegisterTypes(types);
        mm::audio::RegisterTypes(types);
        mm::ui::RegisterTypes(types);
        mm::physics::RegisterTypes(types);
        mm::animation::RegisterTypes(types);
        mm::render::RegisterTypes(types);
        mm::packages::RegisterTypes(types);
        mm::player::RegisterTypes(types);
        mm::utilities::RegisterTypes(types);
        types.Register<LevelControllerStandIn>("VKR_GameController");
        types.Register<EnemyHealthStandIn>("EnemyHealthManager");
        engine.AddSubsystem<mm::InputSubsystem>();
        mm::physics::AddSubsystems(engine);
        mm::animation::AddSubsystems(engine);
        mm::render::AddSubsystems(engine);
        GameManager::ResetForTests();
        mm::Time::SetTimeScale(1);
        MakeGround();
    }
    ~PlayerTest() override { mm::SetContentRoot("content"); }

    /// A 100 x 100 m floor on the Default layer whose top is at y = 0.
    mm::GameObject* MakeGround() {
        mm::GameObject* g = engine.CreateObject("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<mm::BoxCollider>()->SetSize({100, 1, 100});
        return g;
    }

    /// A static box, optionally tagged and on a layer, with a health stand-in and a state machine when asked.
    mm::GameObject* MakeBox(const std::string& name, mm::Vector3 position, mm::Vector3 size, int layer = 0,
                            const std::string& tag = "Untagged", bool health = false, bool animator = false) {
        mm::GameObject* go = engine.CreateObject(name);
        go->layer = layer;
        go->tag = tag;
        go->transform()->SetPosition(position);
        go->AddComponent<mm::BoxCollider>()->SetSize(size);
        if (health) go->AddComponent<EnemyHealthStandIn>();
        if (animator) go->AddComponent<mm::Animator>()->SetController(EnemyController());
        return go;
    }

    /// The level controller stand-in, tagged "GameController".
    LevelControllerStandIn* MakeLevelController() {
        mm::GameObject* go = engine.CreateObject("GameController");
        go->tag = "GameController";
        return go->AddComponent<LevelControllerStandIn>();
    }

    /// One of the four robots (RobotPlayer: Robot, CameraRig, RobotControls), with its first frame run.
    mm::GameObject* SpawnRobot(int index = 0, int settleFrames = 30) {
        auto prefab = mm::Prefab::LoadAsset("prefabs/robot/Robot" + std::to_string(index) + ".json");
        root = mm::Instantiate(*prefab);
        robot = root->transform()->Find("Robot")->gameObject();
        controller = robot->GetComponent<PlayerController>();
        RunFrames(settleFrames);
        return robot;
    }

    /// A child of the spawned prefab by path ("Robot/Body").
    mm::GameObject* Part(const std::string& path) const {
        mm::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    /// Frames of 1/50 s: exactly one physics step each.
    void RunFrames(int n) { engine.RunFrames(n, 50); }

    mm::Engine engine;
    mm::GameObject* root = nullptr;
    mm::GameObject* robot = nullptr;
    PlayerController* controller = nullptr;
};

}  // namespace playertest

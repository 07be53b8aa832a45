#pragma once
// A small gameplay scene for the enemy tests: the engine on the simulated clock with navigation,
// physics and animation, every type of the game, a content folder of our own with enemy, drop and
// effect templates, the scene's GamePlayManager and Enemy_Wave_Spawner, the player and (when asked) a
// navigation mesh built from a flat ground.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Transformation.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationConfig.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/navigation/Register.h"
#include "platform/physics/Register.h"
#include "platform/ui/Text.h"
#include "tests/TempFolder.h"

namespace enemytest {

/// An enemy state machine with the parameters the game drives: "Dead", "Run", "Shoot" and "Hit"; the
/// trigger "Hit" takes it from "Idle" to "Hurt".
inline std::shared_ptr<mm::AnimatorController> EnemyController() {
    static const auto controller = mm::AnimatorController::FromJson(mm::Json::parse(R"({ "parameters": [
            { "name": "Dead", "type": "bool" }, { "name": "Run", "type": "bool" },
            { "name": "Shoot", "type": "bool" }, { "name": "Hit", "type": "trigger" } ],
          "layers": [ { "name": "Base", "states": [
            { "name": "Idle", "transitions": [ { "to": "Hurt", "conditions": [ { "parameter": "Hit", "mode": "If" } ] } ] },
            { "name": "Hurt" } ] } ] })"),
                                                                    "enemy.controller.json");
    return controller;
}

class EnemyTest : public ::testing::Test {
protected:
    EnemyTest() {
        mm::SetLogToStderr(false);
        std::filesystem::create_directories(content / "prefabs");
        mm::SetContentRoot(content.path());
        mm::app::RegisterAllTypes(mm::Types());
        mm::navigation::AddSubsystems(engine);
        nav = engine.GetSubsystem<mm::NavigationSubsystem>();
        nav->SetCacheFolder(navCache.path().string());
        nav->SetConfig(mm::NavigationConfig{});
        mm::physics::AddSubsystems(engine);
        mm::animation::AddSubsystems(engine);
        GameManager::ResetForTests();
        mm::Time::SetTimeScale(1);
        mm::GlobalRandom().Seed(7);

        enemy = WritePrefab("Enemy", R"({ "name": "Enemy", "tag": "Enemy", "transform": { "rotation": [0, 90, 0] } })");
        coin = WritePrefab("Coin", R"({ "name": "Coin", "tag": "Coin" })");
        healthPack = WritePrefab("HealthPack", R"({ "name": "HealthPack", "tag": "HealthPack" })");
        effectPrefab = WritePrefab("DeathEffect", R"({ "name": "DeathEffect" })");
        MakeScene();
    }
    ~EnemyTest() override { mm::SetContentRoot("content"); }

    /// Writes a prefab whose object is `objectJson` and loads it.
    std::shared_ptr<mm::Prefab> WritePrefab(const std::string& name, const std::string& objectJson) {
        std::ofstream(content / ("prefabs/" + name + ".json")) << R"({ "object": )" << objectJson << " }";
        return mm::Prefab::LoadAsset("prefabs/" + name + ".json");
    }

    /// The scene object of the set-up (GamePlayManager switched off so its own first frame stays out of
    /// the way), with the spawner, an audio source, the score line and the floating text; the player
    /// at the origin and the form switching that names it as the current form.
    void MakeScene() {
        manager = engine.CreateObject("GamePlay");
        gp = manager->AddComponent<GamePlayManager>();
        gp->SetEnabled(false);
        spawner = manager->AddComponent<Enemy_Wave_Spawner>();
        manager->AddComponent<mm::AudioSource>();
        gp->LevelPoints = {100, 250};
        gp->Effects = {effectPrefab};
        gp->coin = coin;
        gp->healthPack = healthPack;
        mm::GameObject* floating = engine.CreateObject("AnimText");
        gp->AnimText = floating->AddComponent<mm::Text>();
        floating->SetActive(false);
        scoreText = engine.CreateObject("Score")->AddComponent<mm::Text>();
        spawner->scoreText = scoreText;
        player = engine.CreateObject("Player");
        player->tag = "Player";
        spawner->Player = player;
        spawner->Enemy_types = {enemy};
        mm::GameObject* forms = engine.CreateObject("Transformation");
        transformation = forms->AddComponent<Transformation>();
        transformation->SetEnabled(false);
        transformation->currentPlayer = player;
    }

    /// A flat walkable ground `size` x `size` metres, top at y = 0, centred on `centre`; builds the mesh.
    void BuildGround(float size, mm::Vector3 centre = {}) {
        mm::GameObject* g = engine.CreateObject("Ground");
        g->transform()->SetPosition({centre.x, -0.5f, centre.z});
        g->AddComponent<mm::NavMeshSource>()->size = {size, 1, size};
        ASSERT_TRUE(nav->Build().built);
    }

    /// Every live object named so.
    std::vector<mm::GameObject*> Named(const std::string& name) const {
        std::vector<mm::GameObject*> out;
        for (mm::GameObject* go : engine.AllObjects())
            if (go->name == name) out.push_back(go);
        return out;
    }
    int EnemiesAlive() const { return static_cast<int>(Named("Enemy").size()); }

    /// Horizontal distance (the mesh stands a little above the floor).
    static float NavFlat(mm::Vector3 a, mm::Vector3 b) { return mm::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    /// Frames of 1/50 s.
    void RunSeconds(double s) { engine.RunSeconds(s, 50); }

    mm::test::TempFolder content;
    mm::test::TempFolder navCache;
    mm::LogCapture log;
    mm::Engine engine;
    mm::NavigationSubsystem* nav = nullptr;
    std::shared_ptr<mm::Prefab> enemy, coin, healthPack, effectPrefab;
    mm::GameObject* manager = nullptr;
    GamePlayManager* gp = nullptr;
    Enemy_Wave_Spawner* spawner = nullptr;
    mm::Text* scoreText = nullptr;
    mm::GameObject* player = nullptr;
    Transformation* transformation = nullptr;
};

}  // namespace enemytest

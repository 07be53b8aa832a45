#include "gameplay/GamePlayManager.h"

#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace mm;

namespace {

constexpr const char* kCutSceneKey = "CutScene";

/// Entry `index` of a design-time array; a missing entry stops the caller like a missing reference.
template <class T>
const T& At(const std::vector<T>& items, int index, const char* field) {
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        throw MissingReference(std::string("GamePlayManager.") + field + " has no entry " + std::to_string(index) +
                               " (it has " + std::to_string(items.size()) + ")");
    return items[static_cast<size_t>(index)];
}

/// One re-skin rule: a material whose name holds the marker gets the texture.
struct SkinRule {
    const char* marker;
    std::shared_ptr<Texture> texture;
};

/// Applies the rules, in order, to every material slot of every renderer on the object and all its
/// descendants, active or not: the car, the animal and the transformation models wait switched off
/// until the player first changes form, and must wear the chosen robot's colours when they appear.
/// Works on each renderer's own copies, so shared materials stay as authored.
void Reskin(GameObject& root, std::initializer_list<SkinRule> rules) {
    for (Renderer* r : root.GetComponentsInChildren<Renderer>(true)) {
        // A model's renderer takes the model's materials when it first wakes; one still switched off
        // has not yet, so it takes them here, and keeps these dressed ones when it wakes.
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r); mesh && mesh->model && mesh->sharedMaterials.empty())
            mesh->SetMaterials(mesh->model->materials);
        for (const std::shared_ptr<Material>& m : r->materials()) {
            if (!m) continue;
            for (const SkinRule& rule : rules)
                if (m->name.find(rule.marker) != std::string::npos) m->SetTexture(kMainTex, rule.texture);
        }
    }
}

}  // namespace

void GamePlayManager::Start() {
    RenderSettings::skybox() = At(skyMat, GameManager::Instance().SkyIndex, "skyMat");
    SpawnPlayer();
    if (!Settings().HasKey(kCutSceneKey)) {
        CutSceneWork();
        return;
    }
    StartPlay();
}

void GamePlayManager::SpawnPlayer() {
    const GameManager& gm = GameManager::Instance();
    const int robot = gm.CurrentPlayer;
    const int level = gm.CurrentLevel - 1;
    // Each lookup sits at its own step, so a short array stops the set-up exactly there.
    Reskin(*Player, {{"_robot", At(RobotTextures, robot, "RobotTextures")}});
    Reskin(*Animal, {{"_animal", At(AnimalTextures, robot, "AnimalTextures")}});
    Reskin(*Car, {{"_car", At(CarTextures, robot, "CarTextures")}});
    Reskin(*RobotToAnimal, {{"_robot", At(RobotTextures, robot, "RobotTextures")},
                            {"_animal", At(AnimalTextures, robot, "AnimalTextures")}});
    Reskin(*RobotToCar,
           {{"_robot", At(RobotTextures, robot, "RobotTextures")}, {"_car", At(CarTextures, robot, "CarTextures")}});

    bulletCannon->RequireComponent<TrailRenderer>("TrailRenderer for the shot trail")
        .SetMaterial(At(bulletmat, robot, "bulletmat"));

    ins->SetText("Score " + std::to_string(At(LevelPoints, level, "LevelPoints")) + " points to complete level");

    const Transform* spawn = At(SpawnPoints, level, "SpawnPoints")->transform();
    Player->transform()->SetPosition(spawn->position());
    Player->transform()->SetRotation(spawn->rotation());
}

void GamePlayManager::CutSceneWork() {
    cutSceneObj->SetActive(true);
    cutScenePlaying_ = true;
    closing_ = StartCoroutine(CloseScene());
}

Routine GamePlayManager::CloseScene() {
    co_await WaitForSeconds(kCutSceneSeconds);
    EndCutScene();
}

void GamePlayManager::SkipCutScene() {
    if (!cutScenePlaying_) return;
    StopCoroutine(closing_);
    EndCutScene();
}

void GamePlayManager::EndCutScene() {
    cutScenePlaying_ = false;
    Settings().SetInt(kCutSceneKey, 1);
    cutSceneObj->SetActive(false);
    StartPlay();
}

void GamePlayManager::StartPlay() {
    canvasObj->SetActive(true);
    minimapObj->RequireComponent<Canvas>("Canvas for the minimap").SetEnabled(true);
    robotCam->SetActive(true);
    gameObject()->RequireComponent<Enemy_Wave_Spawner>("Enemy_Wave_Spawner beside its GamePlayManager").StartWork();
}

void GamePlayManager::Describe(TypeInfo<GamePlayManager>& t) {
    t.Field("SpawnPoints", &GamePlayManager::SpawnPoints)
        .Field("Player", &GamePlayManager::Player)
        .Field("Animal", &GamePlayManager::Animal)
        .Field("Car", &GamePlayManager::Car)
        .Field("RobotToCar", &GamePlayManager::RobotToCar)
        .Field("RobotToAnimal", &GamePlayManager::RobotToAnimal)
        .Field("ins", &GamePlayManager::ins)
        .Field("RobotTextures", &GamePlayManager::RobotTextures)
        .Field("AnimalTextures", &GamePlayManager::AnimalTextures)
        .Field("CarTextures", &GamePlayManager::CarTextures)
        .Field("LevelPoints", &GamePlayManager::LevelPoints)
        .Field("Effects", &GamePlayManager::Effects)
        .Field("AnimText", &GamePlayManager::AnimText)
        .Field("healthPack", &GamePlayManager::healthPack)
        .Field("coin", &GamePlayManager::coin)
        .Field("bulletCannon", &GamePlayManager::bulletCannon)
        .Field("bulletmat", &GamePlayManager::bulletmat)
        .Field("skyMat", &GamePlayManager::skyMat)
        .Field("cutSceneObj", &GamePlayManager::cutSceneObj)
        .Field("canvasObj", &GamePlayManager::canvasObj)
        .Field("minimapObj", &GamePlayManager::minimapObj)
        .Field("robotCam", &GamePlayManager::robotCam);
    t.Op("SpawnPlayer", &GamePlayManager::SpawnPlayer)
        .Op("CutSceneWork", &GamePlayManager::CutSceneWork)
        .Op("CloseScene", &GamePlayManager::CloseScene)
        .Op("SkipCutScene", &GamePlayManager::SkipCutScene);
}

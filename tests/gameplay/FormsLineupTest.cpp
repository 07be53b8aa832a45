// The robot lineup: the robot chosen in robot selection is switched on and the scene's references are
// pointed at it before the scene's first frame.
#include <gtest/gtest.h>

#include "FormsFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/RobotLineup.h"
#include "gameplay/Transformation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/MiniMap.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace mm;

namespace {

// Valid choices run from 0 to 3, so the cases below use 4 as the first index past the end and -1
// as the one before the start.
constexpr int kRobots = 4;

class FormsLineupTest : public FormsTest {
protected:
    // Builds the scene without a lineup. Each test sets the chosen robot first and then calls
    // Wake, because the choice is read as the lineup wakes.
    FormsLineupTest() {

        GameObject* host = engine.CreateObject("GamePlay");
        manager = host->AddComponent<GamePlayManager>();
        spawner = host->AddComponent<Enemy_Wave_Spawner>();
        switcher = engine.CreateObject("Switcher")->AddComponent<Transformation>();
        map = engine.CreateObject("Map");
        minimap = map->AddComponent<MiniMap>();
        for (int i = 0; i < kRobots; ++i) {
            const std::string n = std::to_string(i);
            RobotEntry e;
            GameObject* form = Inactive("Robot" + n);
            GameObject* body = engine.CreateObject("Body");
            // The renderer sits on a child of the form, so dressing the robot has to search below
            // the form's own object.
            body->transform()->SetParent(form->transform(), false);
            auto skin = Material::Make("Body_robot", Color::white());
            body->AddComponent<MeshRenderer>()->sharedMaterials = {skin};
            e.Form = form;
            e.Camera = Inactive("Camera" + n);
            e.Controls = Inactive("Controls" + n);
            GameObject* trail = Inactive("Trail" + n);
            trail->AddComponent<TrailRenderer>();
            e.TrailCarrier = trail;
            entries.push_back(e);
        }
    }
    // The object is switched off before it gets any component, so whatever is added later does not
    // wake until the object is switched on.
    GameObject* Inactive(const std::string& name) {
        GameObject* go = engine.CreateObject(name);
        go->SetActive(false);
        return go;
    }
    /// A lineup over the entries, woken (Awake) once its fields are set.
    RobotLineup* Wake() {
        // Adding the component to an active object would run its Awake with empty fields. Here the
        // fields are filled while it sleeps, and SetActive(true) then runs Awake before this
        // method returns.
        GameObject* go = Inactive("Lineup");
        auto* lineup = go->AddComponent<RobotLineup>();
        // A copy of the list, whose entries still refer to the same objects. Changes to the test's
        // own list after this point do not reach the lineup.
        lineup->Robots = entries;
        lineup->Manager = manager;
        lineup->Switcher = switcher;
        lineup->Spawner = spawner;
        lineup->Map = map;
        go->SetActive(true);
        return lineup;
    }
    // The cases of one test share these objects, so the parts switched on by the previous case go
    // off again. The log is cleared as well, or Warned() would find an earlier case's warning.
    // References already set on the manager and the others stay, and the next lineup must
    // overwrite them.
    void Reset() {
        for (const RobotEntry& e : entries)
            for (const Ref<GameObject>& part : {e.Form, e.Camera, e.Controls, e.TrailCarrier}) part->SetActive(false);
        ClearLogHistory();
    }
    static bool Warned() {
        for (const LogLine& l : LogHistory())
            if (l.level == LogLevel::Warning && l.text.find("RobotLineup") != std::string::npos) return true;
        return false;
    }

    GamePlayManager* manager = nullptr;
    Enemy_Wave_Spawner* spawner = nullptr;
    Transformation* switcher = nullptr;
    GameObject* map = nullptr;
    MiniMap* minimap = nullptr;
    std::vector<RobotEntry> entries;
};

// Choices 0, 2 and 3 are used as they are. Those out of range are moved to the nearest end with a
// warning: 4 becomes 3 and -1 becomes 0.
TEST_F(FormsLineupTest, TheChosenRobotIsSwitchedOnAndEveryReferencePointsAtIt) {
    struct Case {
        int chosen, used;
        bool warning;
    };
    for (const Case c :
         {Case{0, 0, false}, Case{2, 2, false}, Case{3, 3, false}, Case{4, 3, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE("CurrentPlayer " + std::to_string(c.chosen));
        Reset();
        GameManager::Instance().CurrentPlayer = c.chosen;
        // No frame is run after this, so everything checked below was done while the lineup woke.
        Wake();
        const RobotEntry& e = entries[static_cast<size_t>(c.used)];
        // All the robots are compared, not just the chosen one, so a second robot left on would
        // fail the case.
        for (int i = 0; i < kRobots; ++i) {
            const RobotEntry& other = entries[static_cast<size_t>(i)];
            const bool on = i == c.used;
            EXPECT_EQ(other.Form->activeSelf(), on) << "robot " << i;
            EXPECT_EQ(other.Controls->activeSelf(), on) << "robot " << i;
            EXPECT_EQ(other.TrailCarrier->activeSelf(), on) << "robot " << i;
            EXPECT_FALSE(other.Camera->activeSelf()) << "cameras wait for the start of play";
        }
        EXPECT_EQ(manager->Player, e.Form);
        // The object that carries the trail is also what the manager uses as its bulletCannon.
        EXPECT_EQ(manager->bulletCannon, e.TrailCarrier);
        EXPECT_EQ(manager->robotCam, e.Camera);
        EXPECT_EQ(switcher->Player, e.Form);
        EXPECT_EQ(switcher->PlayerCamera, e.Camera);
        EXPECT_EQ(switcher->PlayerControl, e.Controls);
        EXPECT_EQ(switcher->currentPlayer, e.Form);
        EXPECT_EQ(spawner->Player, e.Form);
        // The minimap follows a transform, while the other references hold the object itself.
        EXPECT_EQ(minimap->target.Get(), e.Form->transform());
        EXPECT_EQ(Warned(), c.warning);
    }
}

// With no entries there is no nearest index to fall back on, so the lineup must log an error and
// leave the manager's Player unset instead of reading from the empty list.
TEST_F(FormsLineupTest, AnEmptyLineupIsReportedAndSwitchesNothingOn) {
    entries.clear();
    Wake();
    EXPECT_FALSE(manager->Player.Alive());
    bool reported = false;
    for (const LogLine& l : LogHistory())
        if (l.level == LogLevel::Error && l.text.find("Robots is empty") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
}

TEST_F(FormsLineupTest, TheSetUpOfTheFirstFrameDressesAndPlacesTheChosenRobot) {
    // Index 1 selects the second robot and, further down, the second slot of each texture and
    // material list.
    GameManager::Instance().CurrentPlayer = 1;
    // Stored in the fixture's own data folder, so the value does not carry over into other tests.
    Settings().SetInt("CutScene", 1);
    auto skin = Texture::Solid("skin1", Color::white());
    auto trailMat = Material::Make("Trail1", Color::white());
    GameObject* spawn = engine.CreateObject("Spawn");
    spawn->transform()->SetPosition({12, 0, 3});
    // A single spawn point leaves just one place where the robot can be put.
    manager->SpawnPoints = {spawn};
    for (const char* name : {"Animal", "Car", "RobotToCar", "RobotToAnimal"}) {
        GameObject* go = engine.CreateObject(name);
        if (std::string(name) == "Animal") manager->Animal = go;
        if (std::string(name) == "Car") manager->Car = go;
        if (std::string(name) == "RobotToCar") manager->RobotToCar = go;
        if (std::string(name) == "RobotToAnimal") manager->RobotToAnimal = go;
    }
    manager->ins = engine.CreateObject("Goal")->AddComponent<Text>();
    // Only slot 1 is filled. Reading any other slot would give a null texture and fail the
    // comparison below.
    manager->RobotTextures = manager->AnimalTextures = manager->CarTextures = {nullptr, skin, nullptr, nullptr};
    manager->LevelPoints = {100};
    // The trail material follows the same index, so again only slot 1 holds one.
    manager->bulletmat = {nullptr, trailMat, nullptr, nullptr};
    manager->skyMat = {Material::Make("Sky", Color::white())};
    manager->cutSceneObj = Inactive("CutScene");
    manager->canvasObj = Inactive("Canvas");
    manager->minimapObj = map;
    map->AddComponent<Canvas>()->SetEnabled(false);

    // Scene content wakes together: every Awake runs before the first Start.
    engine.BeginBatch();
    Wake();
    engine.EndBatch();
    // No frame has run since the manager was created, so this is its first. By now the lineup has
    // already pointed it at the chosen robot.
    engine.RunFrames(1);

    const RobotEntry& chosen = entries[1];
    EXPECT_LT(Vector3::Distance(chosen.Form->transform()->position(), {12, 0, 3}), 1e-4f);
    EXPECT_EQ(chosen.Form->GetComponentInChildren<MeshRenderer>()->sharedMaterials[0]->mainTexture(), skin);
    EXPECT_EQ(chosen.TrailCarrier->GetComponent<TrailRenderer>()->sharedMaterial(), trailMat);
    EXPECT_TRUE(chosen.Camera->activeSelf()) << "play starts with the chosen robot's camera";
    // Robot 0 is what an ignored choice would fall back to, so its camera must stay off.
    EXPECT_FALSE(entries[0].Camera->activeSelf());
}

}  // namespace

namespace {

// Content names these components and the lineup's fields; a missing registration fails the scene load.
TEST(FormsRegistration, FormComponentsAndTheLineupFieldsAreKnownByName) {
    // A registry of its own, not the shared Types(), so that registrations made by other tests
    // cannot hide a missing one.
    TypeRegistry types;
    app::RegisterAllTypes(types);
    for (const char* name : {"GamePlayManager", "Transformation", "RobotLineup", "AnimalController", "DragonAniamtor",
                             "FireDamage", "WaterCollision", "CollisionCheck"})
        EXPECT_NE(types.Find(name), nullptr) << name;
    const TypeDesc* lineup = types.Find("RobotLineup");
    // Stops the test here on failure, because the pointer is dereferenced in the loop below.
    ASSERT_NE(lineup, nullptr);
    for (const char* field : {"Robots", "Manager", "Switcher", "Spawner", "Map"})
        EXPECT_NE(lineup->FindField(field), nullptr) << field;
    // RobotEntry is a plain record inside the list and not a component, so its description is
    // fetched by type and not by name.
    const TypeDesc& entry = RecordDesc<RobotEntry>();
    for (const char* field : {"Form", "Camera", "Controls", "TrailCarrier"})
        EXPECT_NE(entry.FindField(field), nullptr) << field;
}

}  // namespace

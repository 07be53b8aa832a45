// The gameplay scene's first frame: sky, skins of the chosen robot, shot trail, goal line, start point,
// and the one-time intro before play starts.
#include <gtest/gtest.h>

#include "FormsFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace mm;

namespace {

// The skin rules go by these names: a slot counts as marked when its material name carries a
// marker such as _robot, _animal or _car. Renaming a material in the fixture therefore changes
// which texture the tests must expect.
std::shared_ptr<Material> Mat(const std::string& name) {
    return Material::Make(name, Color::white());
}

/// A gameplay scene in code: the five dressed objects with their authored materials, the set-up
/// component and everything it switches on.
class FormsSetUpTest : public FormsTest {
protected:
    // Builds and wires the whole scene without running a frame. The set-up component does its work
    // on the first frame, so a test can still choose the robot, sky, level or stored settings
    // after construction.
    FormsSetUpTest() {
        // Three of each, with the index in the name. Valid choices are 0 to 2: CurrentPlayer = 2
        // picks the last skin of each list, and 5 is past the end.
        for (int i = 0; i < 3; ++i) {
            robotSkins.push_back(Texture::Solid("robot" + std::to_string(i), Color::white()));
            animalSkins.push_back(Texture::Solid("animal" + std::to_string(i), Color::white()));
            carSkins.push_back(Texture::Solid("car" + std::to_string(i), Color::white()));
            trails.push_back(Mat("Trail" + std::to_string(i)));
            skies.push_back(Mat("Sky" + std::to_string(i)));
        }
        // One texture is put on every slot at the start, so comparing pointers with it is enough
        // to tell a slot that was left alone from one that got a skin.
        authored = Texture::Solid("authored", Color::white());

        GameObject* host = engine.CreateObject("GamePlay");
        manager = host->AddComponent<GamePlayManager>();
        host->AddComponent<Enemy_Wave_Spawner>();

        robot = engine.CreateObject("Robot");
        // The same material object goes on the robot's body and on the bystander below. If the
        // set-up wrote the skin into the asset instead of a copy, the bystander would change too.
        sharedBody = Mat("Body_robot");
        Dress(Child(robot, "Body"), {sharedBody, Mat("Visor"), Mat("Eye_robot")});
        GameObject* spare = Child(robot, "Spare");
        Dress(spare, {Mat("Spare_robot")});
        spare->SetActive(false);
        bystander = engine.CreateObject("Bystander");
        Dress(bystander, {sharedBody});

        animal = engine.CreateObject("Animal");
        // The second material carries the robot marker on purpose: the animal is dressed by the
        // animal rule alone, so slot 1 has to keep the authored texture.
        Dress(animal, {Mat("Hide_animal"), Mat("Hide_robot")});
        car = engine.CreateObject("Car");
        Dress(car, {Mat("Paint_car")});
        // A part drawn from a composite model: its renderer has no materials until it first wakes.
        carShell = Child(car, "Shell");
        // The shell gets its material through the model instead of Dress, so the authored texture
        // has to be set by hand here. Its renderer's own slot list stays empty at this point.
        auto shellModel = std::make_shared<Model>();
        auto shellPaint = Mat("Shell_car");
        shellPaint->SetMainTexture(authored);
        shellModel->materials = {shellPaint};
        carShell->AddComponent<MeshRenderer>()->model = shellModel;
        // Switched off before any frame runs, so both the car and its shell are still asleep when
        // the set-up hands out the skins.
        car->SetActive(false);
        toAnimal = engine.CreateObject("RobotToAnimal");
        // Slot 0 has both markers, slot 1 only the robot's, and slot 2 a car marker that has no
        // rule on this model. The slot numbers in the skin test depend on this order.
        Dress(toAnimal, {Mat("Skin_robot_animal"), Mat("Skin_robot"), Mat("Skin_car")});
        toCar = engine.CreateObject("RobotToCar");
        Dress(toCar, {Mat("Shell_car_robot"), Mat("Shell_robot")});

        cannon = engine.CreateObject("BulletCannon");
        trail = cannon->AddComponent<TrailRenderer>();
        goal = engine.CreateObject("Goal")->AddComponent<Text>();
        // The two points differ in place and facing: Spawn0 is at (10, 1, -5) turned 90 degrees,
        // Spawn1 at (20, 1, -5) turned 180. A robot sent to the wrong level's point is therefore
        // noticed.
        for (int i = 0; i < 2; ++i) {
            GameObject* p = engine.CreateObject("Spawn" + std::to_string(i));
            p->transform()->SetPosition({10.0f * (i + 1), 1, -5});
            p->transform()->SetEulerAngles({0, 90.0f * (i + 1), 0});
            spawns.push_back(p);
        }
        // Everything that play or the intro switches on starts off, so a test that finds it on
        // knows that the manager did it. For the minimap it is the Canvas component that is off,
        // while its object stays active.
        cutScene = Inactive("CutScene");
        canvas = Inactive("Canvas");
        robotCam = Inactive("RobotCam");
        minimapCanvas = engine.CreateObject("Minimap")->AddComponent<Canvas>();
        minimapCanvas->SetEnabled(false);

        // The lists of points and scores are read by level number minus one: level 2 uses
        // spawns[1] and the 250 from LevelPoints.
        manager->SpawnPoints = {spawns[0], spawns[1]};
        manager->Player = robot;
        manager->Animal = animal;
        manager->Car = car;
        manager->RobotToCar = toCar;
        manager->RobotToAnimal = toAnimal;
        manager->ins = goal;
        manager->RobotTextures = robotSkins;
        manager->AnimalTextures = animalSkins;
        manager->CarTextures = carSkins;
        manager->LevelPoints = {100, 250};
        manager->bulletCannon = cannon;
        manager->bulletmat = trails;
        manager->skyMat = skies;
        manager->cutSceneObj = cutScene;
        manager->canvasObj = canvas;
        manager->minimapObj = minimapCanvas->gameObject();
        manager->robotCam = robotCam;
    }
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* c = engine.CreateObject(name);
        c->transform()->SetParent(parent->transform(), false);
        return c;
    }
    GameObject* Inactive(const std::string& name) {
        GameObject* go = engine.CreateObject(name);
        go->SetActive(false);
        return go;
    }
    // The texture is written into the material itself, not into a slot. Passing sharedBody a
    // second time for the bystander just sets the same texture again.
    void Dress(GameObject* go, std::vector<std::shared_ptr<Material>> slots) {
        for (auto& m : slots) m->SetMainTexture(authored);
        go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(slots);
    }
    /// The main texture a renderer's slot draws with now.
    static Texture* Skin(GameObject* go, size_t slot) {
        // The checked at() turns a missing slot into a failed test instead of a read past the end,
        // which matters for the shell, whose list starts empty.
        return go->GetComponent<MeshRenderer>()->sharedMaterials.at(slot)->mainTexture().get();
    }
    /// Play has started: UI, minimap and robot camera on.
    bool Playing() const { return canvas->activeSelf() && minimapCanvas->enabled() && robotCam->activeSelf(); }

    // These pointers come from engine.CreateObject and AddComponent. The fixture only looks
    // through them and does not delete them.
    GamePlayManager* manager = nullptr;
    GameObject *robot = nullptr, *bystander = nullptr, *animal = nullptr, *car = nullptr;
    GameObject *toAnimal = nullptr, *toCar = nullptr, *cannon = nullptr, *carShell = nullptr;
    GameObject *cutScene = nullptr, *canvas = nullptr, *robotCam = nullptr;
    TrailRenderer* trail = nullptr;
    Text* goal = nullptr;
    Canvas* minimapCanvas = nullptr;
    std::vector<GameObject*> spawns;
    std::shared_ptr<Material> sharedBody;
    std::shared_ptr<Texture> authored;
    std::vector<std::shared_ptr<Texture>> robotSkins, animalSkins, carSkins;
    std::vector<std::shared_ptr<Material>> trails, skies;
};

TEST_F(FormsSetUpTest, SkinsOfTheChosenRobotGoOnEveryMarkedSlotActiveOrNot) {
    // The choice has to be in place before the first frame, because that frame reads it and
    // dresses the forms.
    GameManager::Instance().CurrentPlayer = 2;
    engine.RunFrames(1);

    Texture* robotSkin = robotSkins[2].get();
    Texture* animalSkin = animalSkins[2].get();
    Texture* carSkin = carSkins[2].get();
    Texture* kept = authored.get();
    GameObject* body = robot->transform()->Find("Body")->gameObject();
    GameObject* spare = robot->transform()->Find("Spare")->gameObject();
    struct Case {
        GameObject* object;
        size_t slot;
        Texture* expected;
        const char* why;
    };
    // Each row names an object, a slot and the exact texture it must draw with. For
    // Skin_robot_animal the robot rule matches first and the animal rule then replaces its result,
    // so animalSkins[2] is expected.
    const Case cases[] = {
        {body, 0, robotSkin, "marked slot"},
        {body, 1, kept, "unmarked slot between marked ones"},
        {body, 2, robotSkin, "marked slot after an unmarked one"},
        {spare, 0, robotSkin, "renderer on an inactive child"},
        {animal, 0, animalSkin, "animal rule"},
        {animal, 1, kept, "the animal takes no robot rule"},
        {car, 0, carSkin, "a form switched off until the first change of form is dressed too"},
        {carShell, 0, carSkin, "a model's part that has not woken yet"},
        {toAnimal, 0, animalSkin, "both markers: the second rule wins"},
        {toAnimal, 1, robotSkin, "robot rule on the robot-to-animal model"},
        {toAnimal, 2, kept, "no car rule on the robot-to-animal model"},
        {toCar, 0, carSkin, "both markers: the second rule wins"},
        {toCar, 1, robotSkin, "robot rule on the robot-to-car model"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Skin(c.object, c.slot), c.expected) << c.object->name << " slot " << c.slot << ": " << c.why;

    // The copies are the renderer's own: the shared asset and its other users keep the authored skin.
    EXPECT_TRUE(body->GetComponent<MeshRenderer>()->OwnsMaterial(0));
    EXPECT_EQ(sharedBody->mainTexture().get(), kept);
    EXPECT_EQ(Skin(bystander, 0), kept);

    // Compared with the list entry itself: unlike the skins, the trail material is used as it is
    // and not copied. Index 2 again comes from CurrentPlayer.
    EXPECT_EQ(trail->sharedMaterial(), trails[2]);

    // When the car first appears, its parts wake and keep the skin they were given.
    car->SetActive(true);
    EXPECT_EQ(Skin(car, 0), carSkin);
    // The shell's model still holds the authored texture. If waking refilled the slots from the
    // model, that texture would show up here in place of the car skin.
    EXPECT_EQ(Skin(carShell, 0), carSkin);
}

TEST_F(FormsSetUpTest, SkyFollowsTheChosenSkyIndex) {
    // The sky has its own index, separate from CurrentPlayer, so choosing a robot does not change
    // it.
    GameManager::Instance().SkyIndex = 1;
    engine.RunFrames(1);
    EXPECT_EQ(RenderSettings::skybox(), skies[1]);
}

TEST_F(FormsSetUpTest, GoalLineAndStartPointComeFromTheCurrentLevel) {
    struct Case {
        int level;
        const char* line;
    };
    for (const Case c :
         {Case{1, "Score 100 points to complete level"}, Case{2, "Score 250 points to complete level"}}) {
        // SpawnPlayer is called directly, without a frame, and reads CurrentLevel on each call.
        // That lets one scene check both levels in turn.
        GameManager::Instance().CurrentLevel = c.level;
        // Back to the origin, which is neither spawn point, so each pass has to move the robot
        // itself.
        robot->transform()->SetPosition({0, 0, 0});
        manager->SpawnPlayer();
        EXPECT_EQ(goal->text, c.line);
        const Transform* spawn = spawns[static_cast<size_t>(c.level - 1)]->transform();
        EXPECT_LT(Vector3::Distance(robot->transform()->position(), spawn->position()), 1e-4f) << "level " << c.level;
        EXPECT_LT(Quaternion::Angle(robot->transform()->rotation(), spawn->rotation()), 0.01f) << "level " << c.level;
    }
    EXPECT_EQ(animal->transform()->position(), Vector3(0, 0, 0)) << "only the robot is placed";
}

TEST_F(FormsSetUpTest, FirstVisitPlaysTheIntroForFiftyFiveSecondsOfGameTime) {
    engine.RunFrames(1);
    EXPECT_TRUE(cutScene->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(minimapCanvas->enabled());
    EXPECT_FALSE(robotCam->activeSelf());

    // A pause of 10 s real time does not count towards the intro.
    engine.RunSeconds(30);
    Time::SetTimeScale(0);
    engine.RunSeconds(10);
    Time::SetTimeScale(1);
    engine.RunSeconds(24.5);
    EXPECT_TRUE(cutScene->activeSelf()) << "54.5 s of game time have passed";
    EXPECT_FALSE(Playing());
    // The key is written when the intro ends, not when it starts, so an intro that is still
    // running does not count as seen.
    EXPECT_FALSE(Settings().HasKey("CutScene"));

    // This brings game time to 55.5 s, past the end of the intro.
    engine.RunSeconds(1);
    EXPECT_FALSE(cutScene->activeSelf());
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Settings().GetInt("CutScene", 0), 1);
}

TEST_F(FormsSetUpTest, SkippingTheIntroEndsItAsIfItHadRunAndCountsItAsSeen) {
    engine.RunFrames(1);
    engine.RunSeconds(10);
    ASSERT_TRUE(cutScene->activeSelf());
    // Pressed as the player does: through the button, whose listeners run guarded.
    auto* skip = engine.CreateObject("Skip")->AddComponent<Button>();
    skip->onClick.AddListener([this] { manager->SkipCutScene(); });
    ASSERT_TRUE(skip->Press());
    EXPECT_FALSE(cutScene->activeSelf());
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Settings().GetInt("CutScene", 0), 1);

    // The intro's own end never comes: nothing is ended or started a second time.
    canvas->SetActive(false);
    // With the 10 s from before, 60 s have passed, more than the intro's 55. The canvas was
    // switched off by hand as a tell-tale: a second ending would switch it on again.
    engine.RunSeconds(50);
    EXPECT_FALSE(canvas->activeSelf());
    // The press itself still succeeds, because the button is working. It is SkipCutScene that
    // finds no running intro and returns.
    ASSERT_TRUE(skip->Press());
    EXPECT_FALSE(canvas->activeSelf()) << "a second skip does nothing";
}

TEST_F(FormsSetUpTest, SkipDoesNothingWhenNoIntroPlays) {
    Settings().SetInt("CutScene", 1);
    engine.RunFrames(1);
    // Play has started on the first frame and turned the canvas on. Off again, it would show
    // whether the skip started play a second time.
    canvas->SetActive(false);
    manager->SkipCutScene();  // returns before anything that could throw
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(cutScene->activeSelf());
}

TEST_F(FormsSetUpTest, LaterVisitsStartPlayOnTheFirstFrame) {
    Settings().SetInt("CutScene", 7);  // only the key's presence counts
    engine.RunFrames(1);
    EXPECT_TRUE(Playing());
    engine.RunSeconds(60);
    EXPECT_FALSE(cutScene->activeSelf());
}

TEST_F(FormsSetUpTest, ARobotIndexBeyondTheSkinsStopsTheSetUpAtThatStep) {
    GameManager::Instance().CurrentPlayer = 5;
    GameManager::Instance().SkyIndex = 2;
    // With the key stored, play would normally start on the first frame. Playing() being false
    // below therefore comes from the stopped set-up and not from a running intro.
    Settings().SetInt("CutScene", 1);
    engine.RunFrames(1);

    EXPECT_EQ(RenderSettings::skybox(), skies[2]) << "the sky comes before the skins";
    EXPECT_EQ(Skin(robot->transform()->Find("Body")->gameObject(), 0), authored.get());
    // The goal line is set after the skins, so it stays empty, and play, which comes later still,
    // does not begin.
    EXPECT_TRUE(goal->text.empty());
    EXPECT_FALSE(Playing());
    bool named = false;
    // During a frame the failure ends up in the log instead of reaching the test, so the history
    // is searched. Level and array name must be found in the same line.
    for (const LogLine& line : LogHistory())
        if (line.level == LogLevel::Error && line.text.find("RobotTextures") != std::string::npos) named = true;
    EXPECT_TRUE(named) << "the error names the short array";
}

}  // namespace

namespace {

TEST_F(FormsSetUpTest, AShortAnimalSkinArrayStopsAfterTheRobotIsDressed) {
    GameManager::Instance().CurrentPlayer = 2;
    // Index 2 is now past the end of the animal list while the robot list still has three entries,
    // so the first step works and the second fails.
    manager->AnimalTextures.resize(1);
    // Called directly and not from a frame, so the exception reaches the caller instead of being
    // logged.
    EXPECT_THROW(manager->SpawnPlayer(), MissingReference);
    EXPECT_EQ(Skin(robot->transform()->Find("Body")->gameObject(), 0), robotSkins[2].get()) << "the step before ran";
    EXPECT_EQ(Skin(animal, 0), authored.get());
    // Slot 1 of this model is Shell_robot, which needs only the robot skin, and that one is
    // available. It stays authored because the whole sequence stops at the animal, not just the
    // steps that lack a texture.
    EXPECT_EQ(Skin(toCar, 1), authored.get()) << "later objects are not dressed";
    EXPECT_TRUE(goal->text.empty());
}

}  // namespace

// Form switching: robot <-> car and robot <-> animal, through the transformation models, in 2 s of real
// time, with the health carried over and the arriving form's camera, controls and buttons.
#include <gtest/gtest.h>

#include "FormsFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/Transformation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/MiniMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"
#include "platform/services/Application.h"
#include "platform/services/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "player/HealthManager.h"

using namespace mm;

namespace {

// The order is also an index: forms, cameras and controls hold robot, car and animal at 0, 1 and
// 2. Reordering the values means reordering the constructor's loop and its wiring as well.
enum class Form { Robot, Car, Animal };

const char* Name(Form f) {
    return f == Form::Robot ? "robot" : f == Form::Car ? "car" : "animal";
}

/// The transformation models: a state per trigger, reachable from every state, so the last fired trigger
/// shows as the current state.
std::shared_ptr<AnimatorController> ModelController() {
    // Built on the first call and then shared by both transformation models, since they need the
    // same states.
    static const auto controller = [] {
        Json triggers = Json::array();
        // One transition per trigger, each leading to the state with the trigger's own name. The
        // whole list is given to every state below.
        Json toEach = Json::array();
        for (const char* name : {"ToCar", "ToAnimal", "ToRobot"}) {
            triggers.push_back({{"name", name}, {"type", "trigger"}});
            toEach.push_back({{"to", name}, {"conditions", Json::array({{{"parameter", name}, {"mode", "If"}}})}});
        }
        // Idle can be left but not entered, as no transition leads to it. Finding a model in ToCar
        // therefore proves that the ToCar trigger was fired.
        Json states = Json::array();
        for (const char* name : {"Idle", "ToCar", "ToAnimal", "ToRobot"})
            states.push_back({{"name", name}, {"transitions", toEach}});
        Json layer = {{"name", "Base"}, {"states", states}};
        return AnimatorController::FromJson({{"parameters", triggers}, {"layers", Json::array({layer})}},
                                            "model.controller.json");
    }();
    return controller;
}

class FormsSwitchTest : public FormsTest {
protected:
    FormsSwitchTest() {
        // The switch test reads the state an Animator has reached, so the engine needs the
        // animation subsystems to carry the fired triggers out.
        animation::AddSubsystems(engine);

        sw = engine.CreateObject("Switcher")->AddComponent<Transformation>();
        // Each form gets its own health, camera and controls, added to the lists in enum order, so
        // one index reaches all the parts of a form.
        for (Form f : {Form::Robot, Form::Car, Form::Animal}) {
            GameObject* form = engine.CreateObject(Name(f));
            auto* health = form->AddComponent<HealthManager>();
            health->MaxHealth = 100;
            health->playerHealth = 100;
            health->playerHealthSlider = engine.CreateObject(std::string(Name(f)) + "Bar")->AddComponent<Image>();
            forms.push_back(form);
            cameras.push_back(engine.CreateObject(std::string(Name(f)) + "Camera"));
            controls.push_back(engine.CreateObject(std::string(Name(f)) + "Controls"));
        }
        GameObject* joystick = engine.CreateObject("Joystick");
        // The joystick is hidden through this group and not by switching its object off, so the
        // tests look at the group's three values.
        joystickGroup = joystick->AddComponent<CanvasGroup>();
        btn1 = engine.CreateObject("TransformBtn1");
        btn1->AddComponent<Image>();
        btn2 = engine.CreateObject("TransformBtn2");
        btn2->AddComponent<Image>();
        tutorial = engine.CreateObject("Tutorial");
        tutorial->SetActive(false);
        toCar = Model("RobotToCar");
        toAnimal = Model("RobotToAnimal");
        minimap = engine.CreateObject("Map")->AddComponent<MiniMap>();

        sw->RobotPlayer = true;
        sw->Player = forms[0];
        sw->Car = forms[1];
        sw->Animal = forms[2];
        sw->PlayerCamera = cameras[0];
        sw->CarCamera = cameras[1];
        sw->AnimalCamera = cameras[2];
        sw->PlayerControl = controls[0];
        sw->CarControl = controls[1];
        sw->AnimalControl = controls[2];
        sw->Joystick = joystick;
        sw->TransformBtn1 = btn1;
        sw->TransformBtn2 = btn2;
        sw->tutorialScreen = tutorial;
        sw->RobotToCar = toCar;
        sw->RobotToAnimal = toAnimal;
        sw->CarTrnsfrm = carIcon;
        sw->RobotTrnsfrm = robotIcon;
        sw->AnimalTrnsfrm = animalIcon;
        sw->map = minimap->gameObject();
        sw->Sound = {AudioClip::Tone(440, 0.5f, 0.5f), AudioClip::Tone(660, 0.5f, 0.5f)};
        sw->currentPlayer = forms[0];
        // Settles the scene as the robot before the first frame, so that the components start with
        // one form switched on and the flags in agreement with it.
        Enter(Form::Robot);
        engine.RunFrames(1);
    }

    GameObject* Model(const std::string& name) {
        GameObject* m = engine.CreateObject(name);
        m->AddComponent<Animator>()->SetController(ModelController());
        // The switch activates the model, and a source that plays on awake would then sound by
        // itself. With this off, a playing source shows that the switch started it.
        m->AddComponent<AudioSource>()->playOnAwake = false;
        // The models start hidden, because only a running switch shows one.
        m->SetActive(false);
        return m;
    }

    GameObject* FormObject(Form f) const { return forms[static_cast<size_t>(f)]; }
    HealthManager* Health(Form f) const { return FormObject(f)->GetComponent<HealthManager>(); }

    /// Puts the scene into the settled state of a form, as a finished switch leaves it.
    void Enter(Form f) {
        sw->RobotPlayer = f == Form::Robot;
        sw->CarPlayer = f == Form::Car;
        sw->AnimalPlayer = f == Form::Animal;
        for (int i = 0; i < 3; ++i) {
            const bool on = static_cast<int>(f) == i;
            forms[static_cast<size_t>(i)]->SetActive(on);
            cameras[static_cast<size_t>(i)]->SetActive(on);
            controls[static_cast<size_t>(i)]->SetActive(on);
        }
        // Button one belongs to robot and car, button two to robot and animal. The robot therefore
        // shows both, the car only the first and the animal only the second.
        btn1->SetActive(f != Form::Animal);
        btn2->SetActive(f != Form::Car);
        SetJoystick(f == Form::Robot);
        sw->currentPlayer = FormObject(f);
    }
    // All three values change together: alpha alone would leave an invisible joystick that still
    // takes touches.
    void SetJoystick(bool shown) {
        joystickGroup->SetAlpha(shown ? 1.0f : 0.0f);
        joystickGroup->interactable = shown;
        joystickGroup->blocksRaycasts = shown;
    }
    // Asks for all three values at once, as JoystickHidden does. The two are not opposites: a
    // group that is half switched satisfies neither.
    bool JoystickShown() const {
        return joystickGroup->alpha() == 1.0f && joystickGroup->interactable && joystickGroup->blocksRaycasts;
    }
    bool JoystickHidden() const {
        return joystickGroup->alpha() == 0.0f && !joystickGroup->interactable && !joystickGroup->blocksRaycasts;
    }
    static Sprite* Icon(GameObject* button) { return button->GetComponent<Image>()->sprite.get(); }

    Transformation* sw = nullptr;
    std::vector<GameObject*> forms, cameras, controls;
    CanvasGroup* joystickGroup = nullptr;
    GameObject *btn1 = nullptr, *btn2 = nullptr, *tutorial = nullptr, *toCar = nullptr, *toAnimal = nullptr;
    MiniMap* minimap = nullptr;
    // The icons are made by member initializers, which run before the constructor's body, so they
    // exist when it wires them. Each form has its own object, and pointers are enough to tell them
    // apart.
    std::shared_ptr<Sprite> carIcon = Sprite::MakeSolid("car", Color::white(), {1, 1});
    std::shared_ptr<Sprite> robotIcon = Sprite::MakeSolid("robot", Color::white(), {1, 1});
    std::shared_ptr<Sprite> animalIcon = Sprite::MakeSolid("animal", Color::white(), {1, 1});
};

TEST_F(FormsSwitchTest, EverySwitchRunsFromFlagsAtTheStartToTheArrivingFormAfterTwoRealSeconds) {
    struct Case {
        Form from, to;
        int option;
        const char* trigger;
        bool raised;         // arrives 1.2 above the model (car and animal)
        bool atLeavingPose;  // robot back from the car: the car's last pose, not the model's
        bool btn1, btn2;     // buttons shown at the end
        Sprite* icon1;       // expected images at the end (null: not checked)
        Sprite* icon2;
        bool joystick;  // shown at the end
    };
    // A button's icon shows the form it leads to next: after robot to car the first button shows
    // the robot, and after the way back it shows the car. Both directions of a pair use the same
    // option and differ in the trigger.
    const Case cases[] = {
        {Form::Robot, Form::Car, 1, "ToCar", true, false, true, false, robotIcon.get(), nullptr, false},
        {Form::Car, Form::Robot, 1, "ToRobot", false, true, true, true, carIcon.get(), nullptr, true},
        {Form::Robot, Form::Animal, 2, "ToAnimal", true, false, false, true, nullptr, robotIcon.get(), false},
        {Form::Animal, Form::Robot, 2, "ToRobot", false, false, true, true, nullptr, animalIcon.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.from)) + " -> " + Name(c.to));
        // Every row starts from a settled form, so the rows do not depend on what the previous
        // switch left on.
        Enter(c.from);
        GameObject* leaving = FormObject(c.from);
        GameObject* arriving = FormObject(c.to);
        // The option picks the model, not the direction: car to robot also runs on the RobotToCar
        // model, with the ToRobot trigger.
        GameObject* model = c.option == 1 ? toCar : toAnimal;
        // A pose unlike the one the model is given further down, so the end position tells which
        // of the two the arriving form took.
        leaving->transform()->SetPosition({3, 0.5f, 7});
        leaving->transform()->SetEulerAngles({0, 40, 0});
        Health(c.from)->playerHealth = 37;  // damage taken just before the switch
        // The images are emptied first, so one found at the end was put there by this switch, and
        // one still null was not touched.
        btn1->GetComponent<Image>()->sprite = nullptr;
        btn2->GetComponent<Image>()->sprite = nullptr;

        if (c.option == 1)
            sw->TransformOptionOne();
        else
            sw->TransformOptionTwo();

        // Same frame: flags name the arriving form, everything of the leaving form is off.
        EXPECT_EQ(sw->RobotPlayer, c.to == Form::Robot);
        EXPECT_EQ(sw->CarPlayer, c.to == Form::Car);
        EXPECT_EQ(sw->AnimalPlayer, c.to == Form::Animal);
        EXPECT_FALSE(btn1->activeSelf());
        EXPECT_FALSE(btn2->activeSelf());
        EXPECT_TRUE(JoystickHidden());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(forms[static_cast<size_t>(i)]->activeSelf()) << "form " << i;
            EXPECT_FALSE(cameras[static_cast<size_t>(i)]->activeSelf()) << "camera " << i;
        }
        EXPECT_FALSE(controls[static_cast<size_t>(c.from)]->activeSelf());
        EXPECT_EQ(controls[0]->activeSelf(), c.from == Form::Animal) << "only animal -> robot shows them at once";
        EXPECT_TRUE(model->activeSelf());
        // The model takes over at the spot where the leaving form stood.
        EXPECT_LT(Vector3::Distance(model->transform()->position(), {3, 0.5f, 7}), 1e-4f);
        EXPECT_TRUE(model->GetComponent<AudioSource>()->isPlaying()) << "a switch sound plays on the model";
        EXPECT_EQ(sw->currentPlayer.Get(), leaving) << "enemies keep heading for the leaving form";

        // Paused during the switch: the wait is in real time all the same.
        engine.RunFrames(1);
        // The single frame before this runs at normal speed so that the animator can take the
        // trigger. It has to come before the pause, since scaled animation stands still at time
        // scale 0.
        EXPECT_TRUE(model->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(c.trigger));
        Time::SetTimeScale(0);
        // Moved during the switch, as an animation would do it. The arriving form has to read the
        // model's pose at the end of the wait and not at its start.
        model->transform()->SetPosition({-4, 2, 9});  // where the model's animation left it
        model->transform()->SetEulerAngles({0, -70, 0});
        // One frame and 1.9 s stay below the 2 s wait, and the further 0.15 s go past it. The wait
        // is thus pinned from both sides while scaled time stands still.
        engine.RunSeconds(1.9);
        EXPECT_FALSE(arriving->activeSelf()) << "not before 2 s";
        engine.RunSeconds(0.15);
        // The time scale is shared by everything, so it goes back to 1 before the next row needs
        // its animator to move.
        Time::SetTimeScale(1);

        EXPECT_TRUE(arriving->activeSelf());
        EXPECT_TRUE(cameras[static_cast<size_t>(c.to)]->activeSelf());
        EXPECT_TRUE(controls[static_cast<size_t>(c.to)]->activeSelf());
        EXPECT_FALSE(model->activeSelf());
        EXPECT_FALSE(leaving->activeSelf());
        EXPECT_EQ(btn1->activeSelf(), c.btn1);
        EXPECT_EQ(btn2->activeSelf(), c.btn2);
        EXPECT_EQ(Icon(btn1), c.icon1) << "null: button one keeps its image";
        // Only the second button is skipped when null. The first is compared in every row, so a
        // null there demands that its emptied image was left alone.
        if (c.icon2) {
            EXPECT_EQ(Icon(btn2), c.icon2);
        }
        EXPECT_EQ(c.joystick ? JoystickShown() : JoystickHidden(), true);
        EXPECT_EQ(sw->currentPlayer.Get(), arriving);
        EXPECT_EQ(minimap->target.Get(), arriving->transform());
        // The 37 set on the leaving form arrives unchanged, and with a maximum of 100 the arriving
        // form's own bar has to show 0.37.
        EXPECT_FLOAT_EQ(Health(c.to)->playerHealth, 37);
        EXPECT_FLOAT_EQ(Health(c.to)->playerHealthSlider->fillAmount(), 0.37f);

        // Car and animal arrive at (-4, 2, 9) plus 1.2 in height, that is (-4, 3.2, 9). The robot
        // back from the animal takes the model's position as it is, and back from the car it gets
        // (3, 0.5, 7).
        const Vector3 expected =
            c.atLeavingPose ? Vector3(3, 0.5f, 7) : Vector3(-4, 2, 9) + Vector3(0, c.raised ? 1.2f : 0.0f, 0);
        EXPECT_LT(Vector3::Distance(arriving->transform()->position(), expected), 1e-4f);
        // The angle is read back in the range 0 to 360, so the model's -70 degrees appear as 290.
        EXPECT_NEAR(arriving->transform()->eulerAngles().y, c.atLeavingPose ? 40.0f : 290.0f, 0.01f);
        if (c.raised) {
            // The raised height, 2 from the model plus 1.2, is also kept in this field.
            EXPECT_FLOAT_EQ(sw->temp.y, 3.2f);
        }
    }
}

TEST_F(FormsSwitchTest, AnOptionThatDoesNotFitTheCurrentFormDoesNothing) {
    struct Case {
        Form form;
        int option;
    };
    // Option one is for robot and car, so the animal ignores it. Option two is for robot and
    // animal, so the car ignores it.
    for (const Case c : {Case{Form::Animal, 1}, Case{Form::Car, 2}}) {
        SCOPED_TRACE(Name(c.form));
        Enter(c.form);
        if (c.option == 1)
            sw->TransformOptionOne();
        else
            sw->TransformOptionTwo();
        // Longer than the 2 s a switch takes, so one started by mistake would have finished and
        // changed the active form by now.
        engine.RunSeconds(2.5);
        EXPECT_TRUE(FormObject(c.form)->activeSelf());
        EXPECT_FALSE(toCar->activeSelf());
        EXPECT_FALSE(toAnimal->activeSelf());
        EXPECT_EQ(sw->currentPlayer.Get(), FormObject(c.form));
        EXPECT_EQ(sw->CarPlayer, c.form == Form::Car);
        EXPECT_EQ(sw->AnimalPlayer, c.form == Form::Animal);
    }
}

TEST_F(FormsSwitchTest, TheTutorialScreenShowsOnlyAfterTheFirstAnimalSwitchEver) {
    sw->TransformOptionTwo();
    engine.RunSeconds(2.1);
    EXPECT_TRUE(tutorial->activeSelf());
    // The key is stored together with the first showing, and its presence is what keeps the screen
    // hidden on the second change below.
    EXPECT_TRUE(Settings().HasKey("Tutorial"));
    // Closed by hand, so that finding it active at the end could only mean that it was opened
    // again.
    tutorial->SetActive(false);

    sw->TransformOptionTwo();  // back to the robot
    engine.RunSeconds(2.1);
    sw->TransformOptionTwo();  // and to the animal again
    engine.RunSeconds(2.1);
    EXPECT_TRUE(FormObject(Form::Animal)->activeSelf());
    EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(FormsSwitchTest, AStoredTutorialKeyKeepsTheScreenHiddenInANewLevel) {
    // The key is there before this scene's first switch to the animal, which stands for a level
    // entered after the tutorial was seen.
    Settings().SetInt("Tutorial", 0);  // only the key's presence counts
    sw->TransformOptionTwo();
    engine.RunSeconds(2.1);
    EXPECT_TRUE(FormObject(Form::Animal)->activeSelf());
    EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(FormsSwitchTest, AnEmptySoundListIsReportedAndTheSwitchStillEnds) {
    sw->Sound.clear();
    // The call fails at picking a sound, yet the car still arrives 2 s later. The steps that lead
    // to the arrival must therefore be under way before the sound is chosen, and moving the sound
    // forward would break this.
    EXPECT_THROW(sw->TransformOptionOne(), MissingReference);
    engine.RunSeconds(2.1);
    EXPECT_TRUE(FormObject(Form::Car)->activeSelf());
    EXPECT_EQ(sw->currentPlayer.Get(), FormObject(Form::Car));
}

}  // namespace

namespace {

/// The car form is a whole object: chassis body, ray-cast wheels and its own health, switched off and
/// placed by a transform move while off.
class FormsCarTest : public ::testing::Test {
protected:
    // This fixture does not build on FormsTest, so it does its own set-up of logging, types and
    // time scale. The scale is set to 1 because it is global and another test may have changed it.
    FormsCarTest() {
        SetLogToStderr(false);
        app::RegisterAllTypes(Types());
        physics::AddSubsystems(engine);
        Time::SetTimeScale(1);
        GameObject* ground = engine.CreateObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its upper face at height 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});

        car = engine.CreateObject("Car");
        // The car starts above the ground and gets the 100 frames at the end of the constructor to
        // settle. The test then asserts that it stands on its wheels before doing anything else.
        car->transform()->SetPosition({0, 1, 0});
        body = car->AddComponent<Rigidbody>();
        body->SetMass(800);
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
        vehicle = car->AddComponent<Vehicle>();
        // Four wheels at x = ±0.8 and z = ±1.4, the first flag being true only for the two at z =
        // 1.4. OnWheels counts to four, so both have to change together.
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.4f, 1.4f}) vehicle->wheels.push_back({{x, -0.2f, z}, z > 0, true, true});
        health = car->AddComponent<HealthManager>();
        RunFrames(100);
    }
    void RunFrames(int n) { engine.RunFrames(n, 50); }
    // True only when all four wheels touch the ground. One wheel in the air is enough for false.
    bool OnWheels() const {
        for (int i = 0; i < 4; ++i)
            if (!vehicle->IsWheelGrounded(i)) return false;
        return true;
    }

    Engine engine;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    Vehicle* vehicle = nullptr;
    HealthManager* health = nullptr;
};

TEST_F(FormsCarTest, TheCarArrivesWhereItIsPlacedWhileSwitchedOffAndDrivesOn) {
    ASSERT_TRUE(OnWheels());
    car->SetActive(false);
    // Some frames pass while the car is off, so the body has to cope with being absent from the
    // simulation and then moved.
    RunFrames(10);
    // Takes the raise from Transformation itself, so the drop tested here stays the same as in a
    // real switch if the constant changes.
    car->transform()->SetPosition(Vector3(30, 0, 30) + Vector3(0, Transformation::kArrivalRaise, 0));
    car->transform()->SetEulerAngles({0, 90, 0});
    car->SetActive(true);
    RunFrames(50);
    const Vector3 at = car->transform()->position();
    // Height is left out of the distance, because the car has meanwhile dropped from the raise.
    // Only a sideways slide of 0.2 or more fails.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {30, 0, 30}), 0.2f);
    EXPECT_NEAR(car->transform()->eulerAngles().y, 90, 1);
    EXPECT_TRUE(OnWheels()) << "fell from the raise onto its wheels";
    // The component is still the same object, so the health is kept over switching off and on and
    // is not created anew.
    EXPECT_EQ(car->GetComponent<HealthManager>(), health);

    vehicle->SetInput(1, 0);
    RunFrames(100);
    EXPECT_GT(vehicle->forwardSpeed(), 1) << "drives again after the switch";
    // The car stood within 0.2 of x = 30, so reaching 31 takes real driving. The direction proves
    // that the 90 degree turn made while it was off has reached the body.
    EXPECT_GT(car->transform()->position().x, 31) << "along its new facing (+X)";
}

}  // namespace

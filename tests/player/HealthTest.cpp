// Player health: damage and healing on the bar, the damage flash in real time, and one death per form
// with one lost level.
#include "PlayerFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "player/HealthManager.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

namespace playertest {
namespace {

class HealthTest : public PlayerTest {
protected:
    HealthManager* Health() const { return robot->GetComponent<HealthManager>(); }
    bool Active(const char* path) const { return Part(path)->activeSelf(); }
    /// A form built in code: its bar, its flash and one control to hide.
    HealthManager* MakeForm(const char* name) {
        mm::GameObject* form = engine.CreateObject(name);
        auto* h = form->AddComponent<HealthManager>();
        mm::GameObject* bar = engine.CreateObject(std::string(name) + "Bar");
        h->playerHealthSlider = bar->AddComponent<mm::Image>();
        h->DamagImg = engine.CreateObject(std::string(name) + "Flash");
        h->blast = engine.CreateObject(std::string(name) + "Blast");
        h->blast->SetActive(false);
        h->disableControlles.emplace_back(engine.CreateObject(std::string(name) + "Button"));
        h->MaxHealth = 100;
        h->playerHealth = 100;
        return h;
    }
};

TEST_F(HealthTest, BarShowsHealthOverMaxAndIsNotClamped) {
    SpawnRobot(0, 2);
    HealthManager* h = Health();
    struct Case {
        float health, max, damage, fill;
    };
    for (const Case& c : {Case{250, 200, 200, 0.25f}, Case{100, 100, -50, 1.0f}, Case{100, 100, 60, 0.4f}}) {
        h->MaxHealth = c.max;
        h->playerHealth = c.health;
        h->ApplyDamage(c.damage);
        EXPECT_FLOAT_EQ(h->playerHealth, c.health - c.damage);
        EXPECT_FLOAT_EQ(h->playerHealthSlider->fillAmount(), c.fill);
    }
}

TEST_F(HealthTest, RobotDiesOnceAndLosesTheLevelOnce) {
    LevelControllerStandIn* level = MakeLevelController();
    SpawnRobot(0);
    HealthManager* h = Health();
    h->playerHealth = 60;
    robot->SendMessage("ApplyDamage", mm::Arg{30}, false);  // weapons send whole numbers
    EXPECT_FLOAT_EQ(h->playerHealth, 30);
    EXPECT_TRUE(h->deadOnce);
    // Two hits in one frame that both leave the health at or below 0 (the first exactly at 0).
    robot->SendMessage("ApplyDamage", mm::Arg{30.0f}, false);
    robot->SendMessage("ApplyDamage", mm::Arg{30.0f}, false);
    EXPECT_FALSE(h->deadOnce);
    EXPECT_EQ(level->checks, std::vector<int>{0});
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");

    EXPECT_FALSE(robot->GetComponent<ThirdPersonUserControl>()->enabled());
    EXPECT_FALSE(robot->GetComponent<ThirdPersonCharacter>()->enabled());
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(Active("Robot/Body/UpperBody/BulletSpawnPoint/Bullets"));
    for (const char* hidden : {"RobotControls/PunchButton", "RobotControls/JumpButton", "RobotControls/Joystick"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    RunFrames(3);
    EXPECT_TRUE(controller->anime->GetCurrentAnimatorStateInfo(0).IsName("Dead"));

    h->ApplyDamage(10);  // still drawn, no second death
    EXPECT_FLOAT_EQ(h->playerHealth, -40);
    EXPECT_EQ(level->checks.size(), 1u);
}

TEST_F(HealthTest, EachFormDiesItsOwnWay) {
    LevelControllerStandIn* level = MakeLevelController();
    HealthManager* car = MakeForm("Car");
    car->Car = true;
    HealthManager* zebra = MakeForm("Zebra");
    zebra->Zebra = true;
    mm::GameObject* model = engine.CreateObject("ZebraModel");
    model->transform()->SetParent(zebra->transform());
    auto* zebraAnim = model->AddComponent<mm::Animator>();
    zebraAnim->SetController(mm::AnimatorController::FromJson(
        mm::Json::parse(R"({ "parameters": [ { "name": "Dead", "type": "trigger" } ], "layers": [ { "name": "Base",
            "states": [ { "name": "Run", "transitions": [ { "to": "Dead", "conditions": [ { "parameter": "Dead", "mode": "If" } ] } ] },
                        { "name": "Dead" } ] } ] })"),
        "zebra.controller.json"));
    HealthManager* unknown = MakeForm("Unknown");
    RunFrames(1);

    unknown->ApplyDamage(100);
    EXPECT_FALSE(unknown->disableControlles[0]->activeSelf()) << "controls are hidden";
    EXPECT_TRUE(level->checks.empty()) << "a form of no kind does not lose the level";

    car->ApplyDamage(150);
    EXPECT_TRUE(car->blast->activeSelf());
    EXPECT_EQ(level->checks, std::vector<int>{0});

    GameManager::ResetForTests();
    zebra->ApplyDamage(100);
    RunFrames(2);
    EXPECT_TRUE(zebraAnim->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    EXPECT_EQ(level->checks, (std::vector<int>{0, 0}));
}

TEST_F(HealthTest, DamageFlashEndsInRealTimeEvenWhilePaused) {
    SpawnRobot(0, 2);
    HealthManager* h = Health();
    mm::GameObject* flash = h->DamagImg.Get();
    mm::Time::SetTimeScale(0);
    h->ApplyDamage(1);
    EXPECT_TRUE(flash->activeSelf());
    engine.RunSeconds(0.25, 60);
    EXPECT_TRUE(flash->activeSelf());
    h->ApplyDamage(1);  // a later hit shows it again; the first sequence still ends it 0.3 s after the first hit
    engine.RunSeconds(0.1, 60);
    EXPECT_FALSE(flash->activeSelf());
    // Several hits in one frame, and a form switched off and on between hits of one frame: each flash
    // still ends 0.3 s after it was shown.
    engine.RunSeconds(0.3, 60);  // the second hit's closing goes out first
    for (const bool toggle : {false, true}) {
        SCOPED_TRACE(toggle ? "form switched off and on" : "hits in one frame");
        h->ApplyDamage(1);
        if (toggle) {
            h->gameObject()->SetActive(false);
            h->gameObject()->SetActive(true);
        }
        h->ApplyDamage(1);
        EXPECT_TRUE(flash->activeSelf());
        engine.RunSeconds(0.25, 60);
        EXPECT_TRUE(flash->activeSelf());
        engine.RunSeconds(0.1, 60);
        EXPECT_FALSE(flash->activeSelf());
    }
    mm::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace playertest

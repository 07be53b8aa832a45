// The four robot prefabs and their state machine load through the content loader with the game's types,
// and hold the invariants the controller relies on.
#include "PlayerFixture.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CountDown.h"
#include "player/HealthManager.h"
#include "player/HitBoxDamage.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

namespace playertest {
namespace {

class RobotContentTest : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RobotContentTest, PrefabBuildsWithEveryPartWired) {
    mm::LogCapture log;
    auto prefab = mm::Prefab::LoadAsset("prefabs/robot/Robot" + std::to_string(GetParam()) + ".json");
    EXPECT_EQ(prefab->error(), "");
    SpawnRobot(GetParam(), 3);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, mm::LogLevel::Error) << line.text;

    ASSERT_NE(controller, nullptr);
    EXPECT_NE(robot->GetComponent<ThirdPersonCharacter>(), nullptr);
    EXPECT_NE(robot->GetComponent<ThirdPersonUserControl>(), nullptr);
    EXPECT_TRUE(controller->camComponent.Alive());
    EXPECT_EQ(controller->camComponent->gameObject()->name, "MainCamera");
    ASSERT_GE(controller->camTargetObject.size(), 2u);

    // Hit boxes: index i names the same object in both arrays, every one a trigger, all switched off.
    ASSERT_FALSE(controller->HitBox.empty());
    ASSERT_EQ(controller->HitBox.size(), controller->HitBoxDamageCache.size());
    for (size_t i = 0; i < controller->HitBox.size(); ++i) {
        EXPECT_EQ(controller->HitBox[i]->gameObject(), controller->HitBoxDamageCache[i]->gameObject());
        EXPECT_TRUE(controller->HitBox[i]->isTrigger());
        EXPECT_FALSE(controller->HitBox[i]->enabled());
        EXPECT_EQ(controller->HitBoxDamageCache[i]->Control.Get(), controller);
    }

    // The override table the robot plays holds the robot's own clips.
    auto& anim = *controller->anime;
    ASSERT_TRUE(anim.overrideController);
    EXPECT_EQ(anim.overrideController, controller->overrideController);
    for (const auto& e : controller->BaseAttackAnimationOverrideController)
        EXPECT_EQ(anim.overrideController->GetClip(PlayerController::RowName(e.ClipName)), e.Clip);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Grounded"))
        << anim.GetCurrentAnimatorStateInfo(0).name << " y=" << robot->transform()->position().y;
    for (const char* state : {"Melee1", "Melee2", "MeleeSpecial", "Sword1", "Sword2", "SwordSpecial", "Special1",
                              "Special10", "Dead", "Airborne"})
        EXPECT_GE(anim.runtimeController()->layers[0].FindState(state), 0) << state;
    EXPECT_GE(anim.runtimeController()->layers[1].FindState("Aim"), 0);
    EXPECT_GE(anim.runtimeController()->layers[1].FindState("Shoot"), 0);
}

// What the controls show: the health bar is a filled image, so it shrinks with the health; a cooldown
// overlay starts empty, so the first press of an ability shows it growing from nothing, as every later one.
TEST_P(RobotContentTest, HealthBarShrinksAndCooldownsStartEmpty) {
    SpawnRobot(GetParam(), 3);
    auto* health = robot->GetComponent<HealthManager>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->playerHealthSlider->type, mm::ImageType::Filled);
    health->ApplyDamage(250);
    EXPECT_FLOAT_EQ(health->playerHealthSlider->fillAmount(), 0.75f);

    const auto cooldowns = root->GetComponentsInChildren<CountDown>(true);
    ASSERT_FALSE(cooldowns.empty());
    for (CountDown* cd : cooldowns) {
        SCOPED_TRACE(cd->gameObject()->Path());
        cd->SpecialButton->Press();
        EXPECT_TRUE(cd->FillImage->enabled());
        EXPECT_FLOAT_EQ(cd->FillImage->fillAmount(), 0);
        RunFrames(int(cd->delay * 100) + 5);  // two ticks' worth: a sword swing runs in slow motion
        EXPECT_GT(cd->FillImage->fillAmount(), 0);
        EXPECT_LT(cd->FillImage->fillAmount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FourRobots, RobotContentTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace playertest

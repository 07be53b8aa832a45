// A finish point completes its objective once, and only for the player's forms.
#include <gtest/gtest.h>

#include "framework/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "utilities/ObjectiveTrigger.h"
#include "utilities/Register.h"

namespace utiltest {
namespace {

// Sets up a finish point at (0, 0, 10), away from the origin where visitors are created, so a
// visitor enters the volume only when Visit moves it there.
class ObjectiveTriggerTest : public ::testing::Test {
protected:
    ObjectiveTriggerTest() {
        mm::SetLogToStderr(false);
        mm::physics::RegisterTypes(mm::Types());
        mm::utilities::RegisterTypes(mm::Types());
        mm::physics::AddSubsystems(engine);
        GameManager::ResetForTests();
        // GameManager is one instance shared by the whole process, hence the reset above. Starting
        // from 2, one completion leaves 1, and a second one counted by mistake would show as 0.
        GameManager::Instance().Objectives = 2;
        point = engine.CreateObject("FinishPoint1");
        point->transform()->SetPosition({0, 0, 10});
        point->AddComponent<mm::BoxCollider>()->SetIsTrigger(true);
        trigger = point->AddComponent<ObjectiveTrigger>();
    }
    /// A kinematic body with `tag` on the object above its collider, moved into the point.
    void Visit(const char* tag) {
        mm::GameObject* root = engine.CreateObject("Visitor");
        root->tag = tag;
        mm::GameObject* part = engine.CreateObject("Body");
        part->transform()->SetParent(root->transform());
        part->AddComponent<mm::SphereCollider>();
        root->AddComponent<mm::Rigidbody>()->SetIsKinematic(true);
        // The body spends two frames outside the volume first, so the move that follows is a real
        // entry.
        engine.RunFrames(2, 50);
        root->transform()->SetPosition({0, 0, 10});
        engine.RunFrames(3, 50);
    }

    mm::Engine engine;
    mm::GameObject* point = nullptr;
    ObjectiveTrigger* trigger = nullptr;
};

TEST_F(ObjectiveTriggerTest, OnlyAPlayerFormCompletesTheObjectiveAndOnlyOnce) {
    Visit("Enemy");
    EXPECT_FALSE(trigger->done);
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    Visit("PlayerCar");
    EXPECT_TRUE(trigger->done);
    EXPECT_EQ(GameManager::Instance().Objectives, 1);
    // The earlier visitors still stand in the point. With done already true, OnTriggerEnter
    // returns before it looks at any tag.
    Visit("Player");
    EXPECT_EQ(GameManager::Instance().Objectives, 1);
    // Shown again for a retry, it counts again.
    point->SetActive(false);
    // Activation runs OnEnable, which clears done. No frame runs before the check, so the player
    // forms still inside cannot set it again.
    point->SetActive(true);
    EXPECT_FALSE(trigger->done);
}

}  // namespace
}  // namespace utiltest

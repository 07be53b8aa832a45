// A mesh collider takes its triangles from what its object draws: a built-in shape, or a model's parts
// where the model puts them, scaled with the object.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/packages/MeshColliderSource.h"
#include "platform/packages/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Register.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Register.h"

namespace mm::test {
namespace {

class MeshColliderSourceTest : public ::testing::Test {
protected:
    MeshColliderSourceTest() {
        SetLogToStderr(false);
        physics::RegisterTypes(Types());
        render::RegisterTypes(Types());
        packages::RegisterTypes(Types());
        physics::AddSubsystems(engine);
    }
    /// An inactive object with a renderer and a mesh collider, so the renderer can be set up first.
    GameObject* Solid(Vector3 at, Vector3 scale) {
        GameObject* go = engine.CreateObject("Solid");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        renderer = go->AddComponent<MeshRenderer>();
        go->AddComponent<MeshCollider>();
        go->AddComponent<MeshColliderSource>();
        return go;
    }
    /// Height where a ray straight down at (x, z) meets something, or -1.
    float Top(float x, float z) {
        engine.RunFrames(1, 50);
        RaycastHit hit;
        return Physics::Raycast({x, 50, z}, Vector3::down(), &hit, 100) ? hit.point.y : -1.0f;
    }

    Engine engine;
    MeshRenderer* renderer = nullptr;
};

TEST_F(MeshColliderSourceTest, ABuiltInShapeBecomesTheCollidersMesh) {
    GameObject* go = Solid({0, 0, 0}, {4, 10, 4});
    go->SetActive(true);
    EXPECT_FALSE(go->GetComponent<MeshCollider>()->indices().empty());
    EXPECT_NEAR(Top(0, 0), 5.0f, 1e-3f) << "a unit cube scaled 10 high, centred on the origin";
    EXPECT_NEAR(Top(1.9f, 0), 5.0f, 1e-3f);
    EXPECT_EQ(Top(2.1f, 0), -1.0f) << "beside it";
}

TEST_F(MeshColliderSourceTest, AModelsPartsStandWhereTheModelPutsThem) {
    GameObject* go = Solid({0, 0, 0}, {1, 1, 1});
    auto model = std::make_shared<Model>();
    ModelPart base, tower;
    base.position = {0, 0.5f, 0};
    base.scale = {2, 1, 2};
    tower.position = {3, 2, 0};
    tower.scale = {1, 4, 1};
    model->parts = {base, tower};
    renderer->model = model;
    go->SetActive(true);
    EXPECT_NEAR(Top(0, 0), 1.0f, 1e-3f);
    EXPECT_NEAR(Top(3, 0), 4.0f, 1e-3f);
    EXPECT_EQ(Top(1.5f, 0), -1.0f) << "between the parts";
}

}  // namespace
}  // namespace mm::test

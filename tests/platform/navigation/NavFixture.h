#pragma once
// Shared fixture for the navigation tests: one quiet engine with the navigation subsystem, a fresh cache
// folder, and helpers that lay out ground, walls and agents in code.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/TempFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/navigation/Register.h"

namespace mm::test {

class NavFixture : public ::testing::Test {
protected:
    NavFixture() {
        SetLogToStderr(false);
        navigation::RegisterTypes(Types());
        navigation::AddSubsystems(engine);
        nav = engine.GetSubsystem<NavigationSubsystem>();
        nav->SetCacheFolder(cache.path().string());
        nav->SetConfig(NavigationConfig{});
    }
    ~NavFixture() override { SetLogToStderr(true); }

    /// A solid box source centred at `center`.
    NavMeshSource* Box(const std::string& name, Vector3 center, Vector3 size, int area = NavMesh::Walkable) {
        GameObject* go = engine.CreateObject(name);
        go->transform()->SetPosition(center);
        auto* s = go->AddComponent<NavMeshSource>();
        s->size = size;
        s->area = area;
        return s;
    }
    /// Flat ground `w` × `d` metres with its top at y = 0, centred on the origin.
    NavMeshSource* Ground(float w = 30, float d = 30) { return Box("Ground", {0, -0.5f, 0}, {w, 1, d}); }
    /// A not-walkable wall 3 m high standing on the ground.
    NavMeshSource* Wall(Vector3 center, Vector3 size) {
        return Box("Wall", {center.x, 1.5f, center.z}, {size.x, 3, size.z}, NavMesh::NotWalkable);
    }
    /// An agent standing at `at`.
    NavMeshAgent* Agent(Vector3 at, float speed = 4) {
        GameObject* go = engine.CreateObject("Agent");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = speed;
        return a;
    }
    /// A carving box obstacle standing on the ground.
    NavMeshObstacle* Obstacle(Vector3 center, Vector3 size) {
        GameObject* go = engine.CreateObject("Obstacle");
        go->transform()->SetPosition({center.x, size.y * 0.5f, center.z});
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->size = size;
        return o;
    }
    /// Horizontal distance, ignoring the mesh's height above the floor.
    static float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    TempFolder cache;
    LogCapture log;
    Engine engine;
    NavigationSubsystem* nav = nullptr;
};

}  // namespace mm::test

#pragma once
// The physics tests' scene: an engine with the physics world, helpers that make floors, boxes and balls,
// and a probe that writes down every trigger and collision callback it hears.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"

namespace mm::test {

/// Records the trigger and collision callbacks of its object as "object:Callback(other)".
class ContactProbe : public Behaviour, public TriggerReceiver, public CollisionReceiver {
public:
    std::vector<std::string>* trace = nullptr;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("OnTriggerEnter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Note("OnTriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("OnCollisionEnter", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", *c.collider); }
    static void Describe(TypeInfo<ContactProbe>&) {}

private:
    void Note(const char* what, Collider& other) {
        if (trace) trace->push_back(name() + ":" + what + "(" + other.name() + ")");
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        SetLogToStderr(false);
        physics::RegisterTypes(Types());
        Types().Register<ContactProbe>("ContactProbe");
        physics::AddSubsystems(engine);
        world = engine.GetSubsystem<PhysicsWorld>();
        world->SetSettings(PhysicsSettings{});
    }
    ~PhysicsTest() override { SetLogToStderr(true); }

    GameObject* Object(const std::string& name, Vector3 pos, int layer = 0) {
        GameObject* go = engine.CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        return go;
    }
    BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
        auto* box = Object(name, pos, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// A 20 x 1 x 20 floor whose top is at y = 0.
    BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    Rigidbody* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, int layer = 0) {
        GameObject* go = Object(name, pos, layer);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
    ContactProbe* Probe(Component* on) {
        auto* p = on->gameObject()->AddComponent<ContactProbe>();
        p->trace = &trace;
        return p;
    }
    std::string TakeTrace() {
        std::string out;
        for (auto& s : trace) out += (out.empty() ? "" : " ") + s;
        trace.clear();
        return out;
    }
    /// One frame of exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }

    std::vector<std::string> trace;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    PhysicsWorld* world = nullptr;
};

}  // namespace mm::test

#pragma once
// Shared fixture for the core tests: one quiet engine per test on the simulated clock, and a probe
// behaviour that writes every callback it receives to a trace.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace mm::test {

/// Every callback the probes saw, as "object:Callback", in order.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

/// The trace as one space-separated line, then forgotten (so a test can check step by step).
inline std::string TakeTrace() {
    std::string out;
    for (const std::string& s : Trace()) out += (out.empty() ? "" : " ") + s;
    Trace().clear();
    return out;
}

/// A behaviour that records its life cycle. Hooks let a test act from inside a callback.
class Probe : public Behaviour {
public:
    std::string label;        ///< name in the trace; the object's name when empty
    bool traceFrames = true;  ///< record Update/LateUpdate (off for long runs)
    bool traceFixed = false;  ///< record FixedUpdate (off: it would clutter most traces)
    std::string throwIn;      ///< callback that dereferences an empty handle, as a broken script would
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onPing, onDestroy;  ///< run inside those callbacks

    int starts = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0, pings = 0;
    float damage = 0;                              ///< sum of Damage arguments
    std::vector<float> updateDeltas, fixedDeltas;  ///< Time::deltaTime() seen in each call

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        ++starts;
        Note("Start", onStart);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        fixedDeltas.push_back(Time::deltaTime());
        if (traceFixed)
            Note("FixedUpdate");
        else
            Hook("FixedUpdate");
    }
    void Update() override {
        ++updates;
        updateDeltas.push_back(Time::deltaTime());
        if (traceFrames)
            Note("Update", onUpdate);
        else
            Hook("Update", onUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (traceFrames)
            Note("LateUpdate");
        else
            Hook("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    void Ping() {
        ++pings;
        Note("Ping", onPing);
    }
    void Damage(float amount) {
        damage += amount;
        Note("Damage");
    }

    static void Describe(TypeInfo<Probe>& t) { t.Op("Ping", &Probe::Ping).Op("Damage", &Probe::Damage); }

private:
    void Note(const char* callback, const std::function<void(Probe&)>& hook = {}) {
        Trace().push_back((label.empty() ? name() : label) + ":" + callback);
        Hook(callback, hook);
    }
    void Hook(const char* callback, const std::function<void(Probe&)>& hook = {}) {
        Ref<Probe> self(this);
        if (hook) {
            auto run = hook;  // a copy: the hook may replace itself or destroy this probe
            run(*this);
        }
        if (self.Alive()) MaybeThrow(callback);
    }
    void MaybeThrow(const char* callback) {
        if (throwIn != callback) return;
        Ref<GameObject> never;
        (void)never->name;  // throws MissingReference
    }
};

/// Keeps standard error quiet for the lifetime of a test.
struct QuietLog {
    QuietLog() { SetLogToStderr(false); }
    ~QuietLog() { SetLogToStderr(true); }
};

/// One engine per test (only one may exist at a time), the probe registered, the trace and log clean.
class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        Trace().clear();
        Types().Register<Probe>("TraceProbe");
    }

    /// Runs n frames of 1/fps seconds of simulated time.
    void RunFrames(int n, double fps = 60) { engine.RunFrames(n, fps); }
    /// Runs frames of 1/fps until that much simulated real time has passed.
    void RunSeconds(double seconds, double fps = 60) { engine.RunSeconds(seconds, fps); }

    /// A new object (under `parent` when given) carrying a probe.
    Probe* Spawn(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<Probe>();
    }

    QuietLog quiet;
    Engine engine;
    LogCapture log;
};

}  // namespace mm::test

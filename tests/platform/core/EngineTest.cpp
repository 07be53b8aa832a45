// The engine's object model: life cycle, the frame and its clock, destruction, handles, the callback
// guard, named messages, finding, scenes and determinism.
#include <cmath>
#include <memory>
#include <sstream>

#include "TestHelpers.h"
#include "platform/core/Random.h"

namespace mm::test {
namespace {

// Most tests here compare a trace of callbacks such as "A:Start A:Update". TakeTrace returns what
// has gathered since its last call and empties it, so a call whose result is dropped discards the
// noise of the setup before the part under test.
class EngineTest : public CoreFixture {};

/// A registered component without operations (messages must pass it by).
class Inert : public Behaviour {
public:
    static void Describe(TypeInfo<Inert>&) {}
};

// ---------------------------------------------------------------- life cycle

struct Rig {
    // P and C start active with C under P, and Q is switched off before the first step. The probe
    // pointer stays null until a case runs the add step, so disable and enable must come after
    // add.
    GameObject* parent;  // "P", holds the child
    GameObject* child;   // "C", where the probe goes
    GameObject* other;   // "Q", an inactive root
    Probe* probe = nullptr;
};

// Runs a table of scripts on a fresh hierarchy and compares the trace after each step, so a
// callback that arrives one step early or late fails even when the whole sequence would look
// right.
TEST_F(EngineTest, ActivationCallbacksFollowActiveAndEnabled) {
    using Step = std::function<void(Rig&)>;
    const Step add = [](Rig& r) { r.probe = r.child->AddComponent<Probe>(); };
    const Step childOff = [](Rig& r) { r.child->SetActive(false); };
    const Step childOn = [](Rig& r) { r.child->SetActive(true); };
    const Step parentOff = [](Rig& r) { r.parent->SetActive(false); };
    const Step parentOn = [](Rig& r) { r.parent->SetActive(true); };
    const Step disable = [](Rig& r) { r.probe->SetEnabled(false); };
    const Step enable = [](Rig& r) { r.probe->SetEnabled(true); };
    // Joins two actions into one step, so their callbacks land in a single expected trace. The
    // steps are captured by value because the returned function outlives the parameters a and b.
    auto both = [](Step a, Step b) {
        return Step([a, b](Rig& r) {
            a(r);
            b(r);
        });
    };
    // The loop reads expected[i] for each index of steps, so the two vectors need the same length.
    // An empty string means that the step must cause no callback.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;  // the trace of each step
    };
    // The trace of a probe's first activation: Awake comes before OnEnable, and both run inside
    // the step that makes the object active, without a frame in between.
    const std::string awake = "C:Awake C:OnEnable";
    const Case cases[] = {
        {"created on an active object", {add}, {awake}},
        {"created on an inactive object waits for activation", {both(childOff, add), childOn}, {"", awake}},
        {"created under an inactive parent waits for activation", {both(parentOff, add), parentOn}, {"", awake}},
        {"SetActive off and on", {add, childOff, childOn}, {awake, "C:OnDisable", "C:OnEnable"}},
        {"parent deactivated and reactivated", {add, parentOff, parentOn}, {awake, "C:OnDisable", "C:OnEnable"}},
        {"SetEnabled off and on", {add, disable, enable}, {awake, "C:OnDisable", "C:OnEnable"}},
        {"enabled while inactive waits for activation",
         {add, disable, childOff, enable, childOn},
         {awake, "C:OnDisable", "", "", "C:OnEnable"}},
        {"a disabled behaviour stays quiet through activation",
         {both(add, disable), childOff, childOn},
         {awake + " C:OnDisable", "", ""}},
        {"disabled before its first activation: Awake only",
         {both(childOff, add), disable, childOn},
         {"", "", "C:Awake"}},
        {"repeated SetActive and SetEnabled are silent",
         {add, both(childOn, enable), both(parentOn, enable)},
         {awake, "", ""}},
        {"moved under an inactive parent",
         {add, [](Rig& r) { r.child->transform()->SetParent(r.other->transform()); }},
         {awake, "C:OnDisable"}},
        {"Awake that deactivates its own object gets no OnEnable",
         {both(childOff, add), [](Rig& r) { r.probe->onAwake = [](Probe& p) { p.gameObject()->SetActive(false); }; },
          childOn},
         {"", "", "C:Awake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig{engine.CreateObject("P"), engine.CreateObject("C"), engine.CreateObject("Q")};
        rig.child->transform()->SetParent(rig.parent->transform());
        rig.other->SetActive(false);
        // Drops whatever building the rig has traced, so the first step is compared against its
        // own callbacks alone.
        TakeTrace();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](rig);
            EXPECT_EQ(TakeTrace(), c.expected[i]) << "after step " << i;
        }
        // Destroying P normally takes C and its probe along. In the case that moves C under Q, the
        // next line is what removes them. Without both calls, objects from one case would live on
        // into the next.
        engine.DestroyImmediate(rig.parent);
        engine.DestroyImmediate(rig.other);
        // The teardown writes OnDisable and OnDestroy for the probe, which would otherwise show up
        // in the next case.
        TakeTrace();
    }
}

/// Counts, when it is enabled, the Inert components on its object and below.
class ChildCounter : public Behaviour {
public:
    size_t seen = 0;
    // Called without the flag for inactive objects, the search counts active ones alone. The
    // result therefore shows how much of the hierarchy was already active at the moment of this
    // callback.
    void OnEnable() override { seen = gameObject()->GetComponentsInChildren<Inert>().size(); }
    static void Describe(TypeInfo<ChildCounter>&) {}
};

// Switching a hierarchy on makes all of it active before anyone hears of it: the parent's OnEnable finds
// the components of its children (a robot collects its hit boxes that way).
TEST_F(EngineTest, AParentsOnEnableSeesItsChildrenActive) {
    GameObject* parent = engine.CreateObject("P");
    // The parent is switched off before anything is attached, so the counter added later gets no
    // OnEnable until the whole tree stands. Otherwise it would count too early.
    parent->SetActive(false);
    GameObject* child = engine.CreateObject("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Inert>();
    GameObject* grandchild = engine.CreateObject("G");
    grandchild->transform()->SetParent(child->transform());
    grandchild->AddComponent<Inert>();
    auto* counter = parent->AddComponent<ChildCounter>();
    parent->SetActive(true);
    // One Inert on the child and one on the grandchild; the parent has none. A result of 0 would
    // mean that OnEnable ran before the activation had reached the children.
    EXPECT_EQ(counter->seen, 2u);
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

// Start is tied to the first frame in which the behaviour is enabled, not to its creation: B is
// awake from the beginning but gets its Start three frames later than A.
TEST_F(EngineTest, StartRunsOnceBeforeTheFirstUpdateAndWaitsForEnabling) {
    Probe* a = Spawn("A");
    Probe* b = Spawn("B");
    b->SetEnabled(false);
    TakeTrace();

    RunFrames(1);
    EXPECT_EQ(TakeTrace(), "A:Start A:Update A:LateUpdate");
    RunFrames(2);
    // B was created enabled and then disabled before a frame ran, so neither Start nor Update may
    // have reached it in three frames.
    EXPECT_EQ(b->starts, 0);
    EXPECT_EQ(b->updates, 0);
    TakeTrace();

    b->SetEnabled(true);
    EXPECT_EQ(TakeTrace(), "B:OnEnable");
    RunFrames(1);
    // The frame goes phase by phase, not object by object: pending Starts first, then Update of A
    // and B, then LateUpdate of A and B.
    EXPECT_EQ(TakeTrace(), "B:Start A:Update B:Update A:LateUpdate B:LateUpdate");

    // Both ways of going off and on again are tried, since either could wrongly queue a second
    // Start.
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 1);
    // Frames run so far are 1 + 2 + 1 + 3 = 7. Switching A off and on between two frames costs it
    // no Update.
    EXPECT_EQ(a->updates, 7);
}

// The number of physics steps follows scaled time and not the frame rate: seconds * timeScale /
// fixedStep. For 2 s at half speed with a step of 0.02 that is 2 * 0.5 / 0.02 = 50.
TEST_F(EngineTest, FramesAndPhysicsStepsFollowTheClock) {
    struct Case {
        double fps;
        float timeScale;
        float fixedStep;
        double seconds;
        int fixedUpdates;
    };
    const Case cases[] = {
        {60, 1.0f, 0.02f, 1, 50},  {60, 1.0f, 0.02f, 10, 500}, {30, 1.0f, 0.02f, 1, 50}, {20, 1.0f, 0.02f, 1, 50},
        {50, 1.0f, 0.01f, 1, 100}, {60, 0.5f, 0.02f, 2, 50},   {60, 0.0f, 0.02f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, time scale " << c.timeScale << ", step " << c.fixedStep
                                        << ", " << c.seconds << " s");
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedStep);
        // Time left over from the case before would count towards the first physics step of this
        // one and could shift the total by one.
        engine.clock().fixedAccumulator = 0;
        Probe* p = Spawn("Clocked");
        // The longest case runs 600 frames; the counters are enough here, so the frame callbacks
        // are kept out of the trace.
        p->traceFrames = false;
        // Rounds instead of truncating, so a product that falls just below a whole number does not
        // lose a frame.
        const int frames = static_cast<int>(std::lround(c.seconds * c.fps));
        // The clock runs on from case to case, so the elapsed time is taken as a difference and
        // not from zero.
        const double timeBefore = Time::time();
        RunFrames(frames, c.fps);

        // Holds for a time scale of 0 as well: the frames still call Update and LateUpdate, with a
        // delta of 0, while FixedUpdate is not called at all.
        EXPECT_EQ(p->updates, frames);
        EXPECT_EQ(p->lateUpdates, frames);
        EXPECT_EQ(p->fixedUpdates, c.fixedUpdates);
        // The fixed step must arrive unchanged, hence the exact comparison; the frame delta below
        // is a computed value and gets a tolerance. ASSERT ends the test at the first bad value
        // instead of reporting hundreds.
        for (float d : p->fixedDeltas) ASSERT_EQ(d, c.fixedStep) << "FixedUpdate sees the fixed step";
        for (float d : p->updateDeltas) ASSERT_NEAR(d, c.timeScale / c.fps, 1e-6) << "Update sees the scaled frame";
        EXPECT_NEAR(Time::time() - timeBefore, c.seconds * c.timeScale, 1e-3);
        engine.DestroyImmediate(p->gameObject());
    }
}

/// Notes each frame step it is called for, under its own name.
class StepRecorder : public Subsystem {
public:
    // Keeps a reference to the caller's vector. Several recorders write into the same one, which
    // is how the order between subsystems becomes visible.
    StepRecorder(std::string name, std::vector<std::string>& steps) : name_(std::move(name)), steps_(steps) {}
    void SampleInput() override { Note("SampleInput"); }
    void FixedStep(float) override { Note("FixedStep"); }
    void AfterFixedStep() override { Note("AfterFixedStep"); }
    void Navigate(float) override { Note("Navigate"); }
    void Animate(float) override { Note("Animate"); }
    void SimulateEffects(float) override { Note("SimulateEffects"); }
    void Render() override { Note("Render"); }

private:
    void Note(const char* step) { steps_.push_back(name_ + "." + step); }
    std::string name_;
    std::vector<std::string>& steps_;
};

TEST_F(EngineTest, SubsystemStepsRunInTheFramesOrderWhateverTheOrderOfAddition) {
    std::vector<std::string> steps;
    // Added drawing first and navigation last: the frame still moves agents, then animates, then draws.
    engine.AddSubsystem<StepRecorder>("drawing", steps);
    engine.AddSubsystem<StepRecorder>("animation", steps);
    engine.AddSubsystem<StepRecorder>("navigation", steps);
    Time::SetFixedDeltaTime(0.01f);  // one physics step in a frame of 1/60 s
    RunFrames(1, 60);
    std::vector<std::string> expected;
    // The outer loop is the step and the inner one the subsystem: a step is finished by all three
    // before the next begins, and within a step they go in order of addition. That gives 7 * 3 =
    // 21 entries.
    for (const char* step :
         {"SampleInput", "FixedStep", "AfterFixedStep", "Navigate", "Animate", "SimulateEffects", "Render"})
        for (const char* name : {"drawing", "animation", "navigation"})
            expected.push_back(std::string(name) + "." + step);
    EXPECT_EQ(steps, expected);
}

TEST_F(EngineTest, DestroyRunsAtFrameEndAfterADelayOrNow) {
    // Frame end: the object lives through the frame, then children and parent go with their callbacks.
    Probe* parent = Spawn("Parent");
    Probe* child = Spawn("Child", parent->gameObject());
    // Handles are taken before the destruction, because the raw pointers may not be followed
    // afterwards. Alive can still be asked.
    Ref<GameObject> parentRef(parent->gameObject());
    Ref<Probe> childRef(child);
    // Lets both probes have their Start now, so the trace of the later frame holds no Start.
    RunFrames(1);
    TakeTrace();
    engine.Destroy(parent->gameObject());
    // Destroy only books the destruction: the object is still alive and no callback has run yet.
    EXPECT_TRUE(parentRef.Alive());
    EXPECT_EQ(TakeTrace(), "");
    RunFrames(1);
    // Both objects take part in the full frame first. Then OnDisable goes through the whole
    // subtree, parent before child, before the first OnDestroy is called.
    EXPECT_EQ(TakeTrace(),
              "Parent:Update Child:Update Parent:LateUpdate Child:LateUpdate "
              "Parent:OnDisable Child:OnDisable Parent:OnDestroy Child:OnDestroy");
    EXPECT_FALSE(parentRef.Alive());
    EXPECT_FALSE(childRef.Alive());

    // After a delay in scaled time: a frozen clock holds it back.
    Probe* timed = Spawn("Timed");
    Ref<Probe> timedRef(timed);
    // The time adds up as 0.5 s, then 3 s at scale 0 which count for nothing, then 0.45 s. That is
    // 0.95 s, still short of the delay of 1 s. The last 0.1 s brings it to 1.05 s and the object
    // goes.
    Destroy(timed->gameObject(), 1.0f);
    RunSeconds(0.5);
    Time::SetTimeScale(0);
    RunSeconds(3);
    EXPECT_TRUE(timedRef.Alive());
    Time::SetTimeScale(1);
    RunSeconds(0.45);
    EXPECT_TRUE(timedRef.Alive());
    RunSeconds(0.1);
    EXPECT_FALSE(timedRef.Alive());

    // Now; and a component alone, which leaves its object.
    Probe* now = Spawn("Now");
    Probe* second = now->gameObject()->AddComponent<Probe>();
    // Both probes sit on the same object, so a label of its own tells the second one apart in the
    // trace.
    second->label = "Second";
    Ref<GameObject> nowObject(now->gameObject());
    TakeTrace();
    engine.DestroyImmediate(second);
    EXPECT_EQ(TakeTrace(), "Second:OnDisable Second:OnDestroy");
    EXPECT_TRUE(nowObject.Alive());
    EXPECT_EQ(nowObject->GetComponents<Probe>().size(), 1u);
    engine.DestroyImmediate(now->gameObject());
    EXPECT_EQ(TakeTrace(), "Now:OnDisable Now:OnDestroy");
    EXPECT_FALSE(nowObject.Alive());

    // The transform cannot go on its own: an error, and the object keeps it.
    GameObject* keeper = engine.CreateObject("Keeper");
    // The request is refused with an error that names the object. The frame that follows would
    // carry out the destruction if it had been booked after all.
    engine.Destroy(keeper->transform());
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Keeper"));
    EXPECT_NE(keeper->transform(), nullptr);
    EXPECT_EQ(keeper->GetComponent<Transform>(), keeper->transform());
}

// Guards against a nested destruction disturbing the outer one: none of the four objects may
// survive, be called twice or be left behind in the engine's list.
TEST_F(EngineTest, AnObjectDestroyedFromAnotherOnDestroyGoesWholeAndSoDoesTheFirst) {
    // The inner destruction runs while the outer one is between its callbacks and freeing its subtree.
    Probe* parent = Spawn("Parent");
    Probe* child = Spawn("Child", parent->gameObject());
    Probe* other = Spawn("Other");
    Probe* otherChild = Spawn("OtherChild", other->gameObject());
    std::vector<Ref<GameObject>> all{parent->gameObject(), child->gameObject(), other->gameObject(),
                                     otherChild->gameObject()};
    // Taken while the four objects exist, so the final check can ask for exactly four fewer,
    // whatever else the engine holds.
    const size_t before = engine.AllObjects().size();
    RunFrames(1);
    TakeTrace();
    GameObject* otherObject = other->gameObject();
    // The hook is on the child because its OnDestroy is the last callback of the outer
    // destruction. The other tree's callbacks therefore follow after the outer ones in the trace.
    child->onDestroy = [otherObject](Probe&) { DestroyImmediate(otherObject); };
    engine.DestroyImmediate(parent->gameObject());
    EXPECT_EQ(TakeTrace(),
              "Parent:OnDisable Child:OnDisable Parent:OnDestroy Child:OnDestroy "
              "Other:OnDisable OtherChild:OnDisable Other:OnDestroy OtherChild:OnDestroy");
    for (const Ref<GameObject>& r : all) EXPECT_FALSE(r.Alive());
    // One more frame gives any leftover work a chance to run. It must neither call back nor change
    // the count beyond the four.
    RunFrames(1);
    EXPECT_EQ(engine.AllObjects().size(), before - 4);
    EXPECT_EQ(TakeTrace(), "");
}

// B is spawned before A and so updates first. That makes the difference visible: Destroy lets A
// finish the frame, while DestroyImmediate takes away the Update and LateUpdate A would still have
// had.
TEST_F(EngineTest, DestroyDuringAnotherBehavioursUpdate) {
    struct Case {
        bool immediate;
        const char* frame;  // trace of the frame in which B destroys A
    };
    const Case cases[] = {
        {false, "B:Update A:Update B:LateUpdate A:LateUpdate A:OnDisable A:OnDestroy"},
        {true, "B:Update A:OnDisable A:OnDestroy B:LateUpdate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.immediate ? "DestroyImmediate" : "Destroy");
        Probe* b = Spawn("B");
        Probe* a = Spawn("A");
        Ref<Probe> aRef(a);
        RunFrames(1);
        TakeTrace();
        // The hook runs again in the following frame, when A is gone. It holds a handle and not a
        // pointer, so it can notice that and return.
        b->onUpdate = [aRef, immediate = c.immediate](Probe&) {
            if (!aRef.Alive()) return;
            if (immediate)
                DestroyImmediate(aRef->gameObject());
            else
                Destroy(aRef->gameObject());
        };
        RunFrames(1);
        EXPECT_EQ(TakeTrace(), c.frame);
        // A frame after the destruction shows that A is no longer called and that B, which caused
        // it, carries on undisturbed.
        RunFrames(1);
        EXPECT_EQ(TakeTrace(), "B:Update B:LateUpdate");
        engine.DestroyImmediate(b->gameObject());
        TakeTrace();
    }
}

// Awake and OnEnable run inside AddComponent, in the middle of the spawner's Update. Start, Update
// and LateUpdate wait for the next frame, where the new Start comes before the spawner's Update.
TEST_F(EngineTest, ABehaviourAddedDuringUpdateStartsNextFrame) {
    Probe* spawner = Spawn("Spawner");
    spawner->onUpdate = [this](Probe& self) {
        self.onUpdate = nullptr;
        engine.CreateObject("Late")->AddComponent<Probe>();
    };
    TakeTrace();
    RunFrames(1);
    EXPECT_EQ(TakeTrace(), "Spawner:Start Spawner:Update Late:Awake Late:OnEnable Spawner:LateUpdate");
    RunFrames(1);
    EXPECT_EQ(TakeTrace(), "Late:Start Spawner:Update Late:Update Spawner:LateUpdate Late:LateUpdate");
}

// ---------------------------------------------------------------- handles

TEST_F(EngineTest, RefEmptiesOnDestroyAndSlotReuseDoesNotRevive) {
    Ref<GameObject> unset;
    EXPECT_FALSE(unset.Alive());
    // Using a handle that refers to nothing throws instead of following a null pointer. The cast
    // to void only marks the value as unused.
    EXPECT_THROW((void)unset->name, MissingReference);

    Probe* p = Spawn("Target");
    Ref<GameObject> object(p->gameObject());
    Ref<Probe> probe(p);
    // A handle converts to one of a base class and keeps following the same object, so both must
    // go empty together further down.
    Ref<Behaviour> asBase = probe;
    EXPECT_TRUE(asBase.Alive());
    // Comparing addresses proves that the handle reaches the very same object and not a copy with
    // an equal name.
    EXPECT_EQ(&object->name, &p->gameObject()->name);

    engine.Destroy(p->gameObject());
    RunFrames(1);
    EXPECT_FALSE(object.Alive());
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_FALSE(asBase.Alive());
    EXPECT_THROW((void)object->name, MissingReference);
    EXPECT_THROW((void)(*probe).pings, MissingReference);

    // The freed slot is handed to the next object; the old handle must not see it.
    const ObjectId old = object.id();
    GameObject* successor = engine.CreateObject("Successor");
    ASSERT_EQ(successor->id().index, old.index) << "the slot was not reused; the check below would prove nothing";
    // An id is a slot index with a generation. The successor has the same index but another
    // generation, so the old handle does not match and stays dead.
    EXPECT_NE(successor->id().generation, old.generation);
    EXPECT_FALSE(object.Alive());
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(successor).Alive());
}

// ---------------------------------------------------------------- the guard

TEST_F(EngineTest, GuardLogsTheFailingCallbackAndTheFrameGoesOn) {
    struct Case {
        const char* callback;
        int errorsAfterThreeFrames;
    };
    // A failed Start is not tried again, so it logs one error over three frames. The other
    // callbacks run, and fail, once in each frame.
    const Case cases[] = {{"Start", 1}, {"FixedUpdate", 3}, {"Update", 3}, {"LateUpdate", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        log.Clear();
        Probe* broken = Spawn("Broken");
        broken->throwIn = c.callback;
        Probe* healthy = Spawn("Healthy");
        RunFrames(1, 50);  // 50 fps: one physics step a frame
        // ASSERT and not EXPECT, because the next lines read the last log line and need one to
        // exist.
        ASSERT_EQ(log.Count("Exception in"), 1);
        const std::string line = log.Lines().back().text;
        EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
        EXPECT_NE(line.find("Probe"), std::string::npos) << line;
        EXPECT_NE(line.find("Broken"), std::string::npos) << line;
        EXPECT_NE(line.find(c.callback), std::string::npos) << line;
        EXPECT_EQ(healthy->starts, 1);
        EXPECT_EQ(healthy->fixedUpdates, 1);
        EXPECT_EQ(healthy->updates, 1);
        EXPECT_EQ(healthy->lateUpdates, 1);
        // This holds for the Update case too, so the probe has to count the call before it throws.
        EXPECT_EQ(broken->updates, 1) << "a failing callback does not stop the next ones";
        RunFrames(2, 50);
        // The log is not cleared after the first frame, so the count covers all three frames.
        EXPECT_EQ(log.Count("Exception in"), c.errorsAfterThreeFrames);
        EXPECT_EQ(broken->updates, 3);
        engine.DestroyImmediate(broken->gameObject());
        engine.DestroyImmediate(healthy->gameObject());
    }
}

// ---------------------------------------------------------------- named messages

TEST_F(EngineTest, SendMessageReachesEveryComponentWithTheOperation) {
    Types().Register<Inert>("Inert");
    GameObject* target = engine.CreateObject("Target");
    Probe* first = target->AddComponent<Probe>();
    target->AddComponent<Inert>();
    Probe* disabled = target->AddComponent<Probe>();
    disabled->SetEnabled(false);

    struct Case {
        const char* op;
        Arg arg;
        bool requireReceiver;
        float damageEach;   // added to both probes
        const char* error;  // expected error text, or empty
    };
    const Case cases[] = {
        {"Damage", 3, true, 3.0f, ""},  // int converted to the float the operation takes
        {"Damage", 2.5f, true, 2.5f, ""},
        {"Damage", Arg{}, true, 0.0f, ""},
        {"Damage", std::string("lots"), true, 0.0f, "does not fit"},
        {"Heal", Arg{}, false, 0.0f, ""},
        {"Heal", Arg{}, true, 0.0f, "Heal has no receiver on Target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << ArgToString(c.arg));
        log.Clear();
        // The probes live through all the cases and their damage adds up, so each case is judged
        // by the difference.
        const float firstBefore = first->damage, disabledBefore = disabled->damage;
        target->SendMessage(c.op, c.arg, c.requireReceiver);
        EXPECT_FLOAT_EQ(first->damage - firstBefore, c.damageEach);
        EXPECT_FLOAT_EQ(disabled->damage - disabledBefore, c.damageEach) << "disabled behaviours still receive";
        if (*c.error) {
            EXPECT_EQ(log.Count(c.error), 1);
            // Two probes have the operation, but an argument that does not fit is reported once
            // for the message and not once per receiver.
            EXPECT_EQ(log.Lines().size(), 1u) << "one error for one fault";
        } else {
            // The streamed text is evaluated only when the check fails, which is when a first line
            // exists to be read.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        }
    }

    // An inactive object hears nothing.
    log.Clear();
    target->SetActive(false);
    // With requireReceiver off the missing receiver is silent. The call below leaves the argument
    // at its default and gets the error.
    target->SendMessage("Ping", {}, false);
    EXPECT_EQ(first->pings + disabled->pings, 0);
    EXPECT_TRUE(log.Lines().empty());
    target->SendMessage("Ping");
    EXPECT_EQ(log.Count("Ping has no receiver"), 1);
}

// The first receiver destroys the object while the message is still being handed out. The delivery
// must cope with that without an exception or a false report of a missing receiver.
TEST_F(EngineTest, AReceiverMayDestroyTheObject) {
    struct Case {
        bool immediate;
        int secondPings;  // the receiver after the one that destroys
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.immediate ? "DestroyImmediate" : "Destroy");
        GameObject* go = engine.CreateObject("Fragile");
        Probe* destroyer = go->AddComponent<Probe>();
        Probe* second = go->AddComponent<Probe>();
        Ref<Probe> secondRef(second);
        destroyer->onPing = [immediate = c.immediate](Probe& self) {
            if (immediate)
                DestroyImmediate(self.gameObject());
            else
                Destroy(self.gameObject());
        };
        Ref<GameObject> ref(go);
        go->SendMessage("Ping");
        // After DestroyImmediate the second probe may already be gone, and reading through its
        // handle would throw. After Destroy it lives until the end of the frame and must have
        // received the message.
        if (!c.immediate) {
            EXPECT_EQ(secondRef->pings, c.secondPings);
        }
        RunFrames(1);
        EXPECT_FALSE(ref.Alive());
        EXPECT_EQ(log.Count("Exception"), 0);
        EXPECT_EQ(log.Count("no receiver"), 0);
    }
}

TEST_F(EngineTest, BroadcastAndUpwardsFollowTheHierarchy) {
    Probe* top = Spawn("Top");
    Probe* middle = Spawn("Middle", top->gameObject());
    Probe* bottom = Spawn("Bottom", middle->gameObject());
    Probe* sleeping = Spawn("Sleeping", middle->gameObject());
    sleeping->gameObject()->SetActive(false);

    // Goes down from the object itself, so Top counts as well: 1 + 1 + 1 = 3. The inactive branch
    // is passed over without an error.
    top->gameObject()->BroadcastMessage("Ping");
    EXPECT_EQ(top->pings + middle->pings + bottom->pings, 3);
    EXPECT_EQ(sleeping->pings, 0);
    // Goes up from Bottom, again including the start. The integer 1 is converted to the
    // operation's float and adds 1 to each of three probes.
    bottom->gameObject()->SendMessageUpwards("Damage", 1);
    EXPECT_FLOAT_EQ(top->damage + middle->damage + bottom->damage, 3.0f);
    EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------- finding

TEST_F(EngineTest, FindingByNamePathTagTypeAndHierarchy) {
    Types().Register<Inert>("Inert");
    //  Root (World) / A / B (Player, Probe) / Hand
    //               / Hidden (inactive) / Deep (Probe, Inert)
    //  Other (inactive) / Child
    GameObject* root = engine.CreateObject("Root");
    root->tag = "World";
    GameObject* a = engine.CreateObject("A");
    a->transform()->SetParent(root->transform());
    Probe* bProbe = Spawn("B", a);
    GameObject* b = bProbe->gameObject();
    b->tag = "Player";
    GameObject* hand = engine.CreateObject("Hand");
    hand->transform()->SetParent(b->transform());
    GameObject* hidden = engine.CreateObject("Hidden");
    hidden->transform()->SetParent(root->transform());
    hidden->SetActive(false);
    Probe* deepProbe = Spawn("Deep", hidden);
    GameObject* deep = deepProbe->gameObject();
    deep->AddComponent<Inert>();
    // Two objects carry the tag, but this one sits under an inactive parent. A search by tag must
    // therefore return B alone.
    deep->tag = "Player";
    GameObject* other = engine.CreateObject("Other");
    GameObject* otherChild = engine.CreateObject("Child");
    otherChild->transform()->SetParent(other->transform());
    // Child keeps its own active flag and is inactive through its parent alone, which the lookups
    // by path have to respect.
    other->SetActive(false);

    // Turns a component into its object and passes null through, so component searches fit the
    // same table as object searches and "not found" compares as nullptr.
    auto objectOf = [](Component* c) { return c ? c->gameObject() : nullptr; };
    struct Case {
        const char* query;
        std::function<GameObject*()> run;
        GameObject* expected;
    };
    const Case cases[] = {
        {"Find by name", [] { return Find("B"); }, b},
        {"Find skips inactive objects", [] { return Find("Deep"); }, nullptr},
        {"Find skips inactive roots", [] { return Find("Other"); }, nullptr},
        {"Find by path from a root", [] { return Find("Root/A/B"); }, b},
        {"Find by path must start at a root", [] { return Find("A/B"); }, nullptr},
        {"Find by path skips inactive", [] { return Find("Root/Hidden/Deep"); }, nullptr},
        {"FindByPath with inactive", [this] { return engine.FindByPath("Root/Hidden/Deep", true); }, deep},
        {"FindByPath under an inactive root", [this] { return engine.FindByPath("Other/Child", true); }, otherChild},
        {"FindByPath active only", [this] { return engine.FindByPath("Other/Child", false); }, nullptr},
        {"FindByPath with leading slash", [this] { return engine.FindByPath("/Root/A", false); }, a},
        {"FindByPath of a missing child", [this] { return engine.FindByPath("Root/A/Nobody", true); }, nullptr},
        {"FindWithTag", [] { return FindWithTag("Player"); }, b},
        {"FindWithTag of an unused tag", [] { return FindWithTag("Enemy"); }, nullptr},
        {"FindObjectOfType", [&] { return objectOf(FindObjectOfType<Probe>()); }, b},
        {"FindObjectOfType active only", [&] { return objectOf(FindObjectOfType<Inert>()); }, nullptr},
        {"FindObjectOfType with inactive", [&] { return objectOf(FindObjectOfType<Inert>(true)); }, deep},
        {"GetComponentInChildren", [&] { return objectOf(root->GetComponentInChildren<Probe>()); }, b},
        {"GetComponentInChildren skips inactive", [&] { return objectOf(hidden->GetComponentInChildren<Probe>()); },
         nullptr},
        {"GetComponentInChildren with inactive", [&] { return objectOf(hidden->GetComponentInChildren<Probe>(true)); },
         deep},
        {"GetComponentInParent", [&] { return objectOf(hand->GetComponentInParent<Probe>()); }, b},
        {"GetComponentInParent starts at itself", [&] { return objectOf(b->GetComponentInParent<Probe>()); }, b},
        {"GetComponentInParent finds nothing above", [&] { return objectOf(a->GetComponentInParent<Probe>()); },
         nullptr},
    };
    // The queries change nothing, so one hierarchy serves the whole table.
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.query;

    EXPECT_EQ(engine.FindGameObjectsWithTag("Player"), std::vector<GameObject*>{b});
    // The probes on B and Deep. The flag brings in the one below the inactive object, while the
    // plain searches in the table stop at B.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
}

TEST_F(EngineTest, RequireComponentReturnsItOrNamesTheObjectAndWhatIsMissing) {
    //  Root / Hidden (inactive) / Deep (Probe)
    GameObject* root = engine.CreateObject("Root");
    GameObject* hidden = engine.CreateObject("Hidden");
    hidden->transform()->SetParent(root->transform());
    hidden->SetActive(false);
    Probe* deep = Spawn("Deep", hidden);

    // RequireComponent gives a reference, as it throws instead of returning null. The address is
    // compared to show that it is the same component.
    EXPECT_EQ(&deep->gameObject()->RequireComponent<Probe>("Probe"), deep);
    EXPECT_EQ(&root->RequireComponentInChildren<Probe>("Probe", true), deep);
    struct Case {
        const char* query;
        std::function<void()> run;
        const char* message;
    };
    // The second query is the one that succeeded above, without the flag for inactive objects:
    // Deep is still there but does not count.
    const Case cases[] = {
        {"not on the object itself", [&] { (void)root->RequireComponent<Probe>("Probe for the test"); },
         "Root has no Probe for the test"},
        {"below, but only inactive", [&] { (void)root->RequireComponentInChildren<Probe>("Probe below"); },
         "Root has no Probe below"},
    };
    for (const Case& c : cases) {
        // Caught by hand and not with a throw macro, because the wording matters too: the name of
        // the object followed by the description the caller passed in.
        try {
            c.run();
            ADD_FAILURE() << c.query << ": nothing thrown";
        } catch (const MissingReference& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.query;
        }
    }
}

// ---------------------------------------------------------------- scenes

class SceneTest : public CoreFixture {
protected:
    SceneTest() {
        // The position in this list is the build index: Menu is 0, Level is 1 and Arena is 2.
        engine.SetBuildList(
            {{"Menu", "scenes/Menu.json"}, {"Level", "scenes/Level.json"}, {"Arena", "scenes/Arena.json"}});
        // Gives each scene one object with a probe, named after the scene, as in "MenuRoot". With
        // frame callbacks left out, the trace shows the life cycle and the load events. The
        // builder has to be set before the first load, or Menu would come up without its object.
        engine.sceneBuilder = [this](Scene& scene) {
            engine.CreateObject(scene.name + "Root")->AddComponent<Probe>()->traceFrames = false;
        };
        engine.sceneLoaded.Add([](Scene& s) { Trace().push_back("loaded:" + s.name); });
        engine.sceneUnloaded.Add([](const std::string& name) { Trace().push_back("unloaded:" + name); });
        // Every test in this fixture starts with Menu active, and the trace of that load is thrown
        // away.
        engine.LoadSceneNow("Menu");
        TakeTrace();
    }
};

// A load that was asked for takes effect at the end of the frame. The old scene goes completely,
// with its unloaded event, before the first object of the new one wakes; the loaded event comes
// after those objects are up.
TEST_F(SceneTest, LoadSceneReplacesTheActiveSceneAtFrameEnd) {
    Probe* kept = Spawn("Persist");
    kept->traceFrames = false;
    engine.DontDestroyOnLoad(kept->gameObject());
    RunFrames(1);
    TakeTrace();

    EXPECT_TRUE(engine.LoadScene("Level"));
    EXPECT_EQ(engine.activeScene()->name, "Menu") << "the load waits for the end of the frame";
    RunFrames(1);
    EXPECT_EQ(TakeTrace(),
              "MenuRoot:OnDisable MenuRoot:OnDestroy unloaded:Menu LevelRoot:Awake LevelRoot:OnEnable loaded:Level");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(engine.activeScene()->buildIndex, 1);
    EXPECT_EQ(Find("MenuRoot"), nullptr);
    EXPECT_NE(Find("LevelRoot"), nullptr);
    EXPECT_EQ(Find("Persist"), kept->gameObject());
    // DontDestroyOnLoad has moved the object into the persistent scene. Belonging there is what
    // keeps it out of the unloading.
    EXPECT_EQ(kept->gameObject()->scene(), engine.persistentScene());

    EXPECT_TRUE(engine.LoadScene(2));
    RunFrames(1);
    // LevelRoot was created at the end of the previous frame, so it still gets its Start in this
    // one before it is unloaded.
    EXPECT_EQ(TakeTrace(),
              "LevelRoot:Start LevelRoot:OnDisable LevelRoot:OnDestroy unloaded:Level ArenaRoot:Awake "
              "ArenaRoot:OnEnable loaded:Arena");
    EXPECT_EQ(engine.activeScene()->name, "Arena");
    EXPECT_EQ(engine.activeScene()->buildIndex, 2);
    // Surviving two scene changes must not count as a new life: the kept probe goes on updating
    // without a second Start.
    EXPECT_EQ(kept->starts, 1);
    EXPECT_GT(kept->updates, 0);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    struct Case {
        const char* what;
        std::function<bool()> load;
        const char* error;
    };
    // The list holds indices 0 to 2, so 7 and -1 lie outside on either side. A null operation is
    // how the asynchronous load reports refusal, which is turned into false to match the others.
    const Case cases[] = {
        {"name", [this] { return engine.LoadScene("Nowhere"); }, "Nowhere"},
        {"index", [this] { return engine.LoadScene(7); }, "7"},
        {"negative index", [this] { return engine.LoadScene(-1); }, "-1"},
        {"async name", [this] { return engine.LoadSceneAsync("Nowhere") != nullptr; }, "Nowhere"},
        {"now", [this] { return engine.LoadSceneNow("Nowhere"); }, "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        // A load that was booked in spite of the error would take effect in this frame and replace
        // Menu.
        RunFrames(1);
        EXPECT_EQ(engine.activeScene()->name, "Menu");
        EXPECT_NE(Find("MenuRoot"), nullptr);
    }
}

TEST_F(SceneTest, LoadSceneAsyncReportsProgressOverSeveralFrames) {
    auto op = engine.LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    std::vector<float> progress;
    // The limit of 100 frames turns an operation that never finishes into a failed ASSERT below
    // instead of an endless loop.
    for (int frame = 0; frame < 100 && !op->isDone(); ++frame) {
        EXPECT_EQ(engine.activeScene()->name, "Menu") << "not switched before it is done";
        RunFrames(1);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    // At least three frames must pass. Together with the checks for rising values and for one
    // strictly between 0 and 1, this rules out a load that jumps straight to done.
    EXPECT_GT(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.activeScene()->name, "Level");
}

// ---------------------------------------------------------------- determinism

/// Wanders and talks using the global generator from every kind of callback.
class Wanderer : public Behaviour {
public:
    // Sets up a repeating call by name and a coroutine. With Update, that makes three kinds of
    // callback drawing from one generator, so a change in their order changes the numbers that
    // follow.
    void Start() override {
        InvokeRepeating("Shout", GlobalRandom().Range(0.1f, 0.5f), GlobalRandom().Range(0.2f, 0.6f));
        StartCoroutine(Hop());
    }
    void Update() override {
        if (GlobalRandom().Value() < 0.05f) {
            transform()->SetPosition(GlobalRandom().InsideUnitSphere() * 10.0f);
            Say("moves to", transform()->position().x);
        }
    }
    void Shout() { Say("shouts", static_cast<float>(GlobalRandom().Range(0, 1000))); }
    // Waits a new random time in each round and now and then adds another Wanderer, so the number
    // of objects drawing numbers depends on earlier draws. The loop has no end of its own.
    Routine Hop() {
        while (true) {
            co_await WaitForSeconds(GlobalRandom().Range(0.3f, 1.2f));
            if (GlobalRandom().Range(0, 4) == 0) {
                // The newcomer's name grows by a plus sign, so "Ann" gives "Ann+" and that one
                // "Ann++". The log thus shows which line of descent spoke.
                engine().CreateObject(name() + "+")->AddComponent<Wanderer>();
                Say("splits", Time::time());
            }
        }
    }
    // Ties the name "Shout", which InvokeRepeating is given as text, to the method.
    static void Describe(TypeInfo<Wanderer>& t) { t.Op("Shout", &Wanderer::Shout); }

private:
    static Engine& engine() { return Engine::Current(); }
    void Say(const char* what, float value) {
        std::ostringstream line;
        // Starts with the frame number and the name, so two runs differ as soon as an event moves
        // by one frame or comes from another object. Floating-point values appear with the
        // stream's default of six significant digits.
        line << Time::frameCount() << " " << name() << " " << what << " " << value;
        LogInfo(line.str());
    }
};

// Runs the same little scene in an engine of its own and returns the logged text, so runs can be
// compared line by line.
std::vector<std::string> RunWanderers(uint64_t seed) {
    QuietLog quiet;
    Engine engine;
    Types().Register<Wanderer>("Wanderer");
    // The generator is global and outlives the engine, so it has to be seeded again in each run,
    // and before the objects begin to draw from it.
    GlobalRandom().Seed(seed);
    LogCapture log;
    for (const char* name : {"Ann", "Bob", "Cy"}) engine.CreateObject(name)->AddComponent<Wanderer>();
    engine.RunSeconds(6);
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) lines.push_back(l.text);
    return lines;
}

// A plain TEST without the fixture, because RunWanderers brings its own engine each time.
TEST(DeterminismTest, SameSeedSameLog) {
    const auto first = RunWanderers(7);
    const auto second = RunWanderers(7);
    // Two empty logs would also be equal. Even at the slowest interval of 0.6 s, three wanderers
    // shout about ten times each in 6 s, so around thirty lines can be expected.
    ASSERT_GT(first.size(), 20u) << "the scene should be busy enough to mean something";
    EXPECT_EQ(first, second);
    // Shows that the equality above comes from the seed and not from a log that looks the same for
    // every seed.
    EXPECT_NE(RunWanderers(8), first) << "the log depends on the seed";
}

}  // namespace
}  // namespace mm::test

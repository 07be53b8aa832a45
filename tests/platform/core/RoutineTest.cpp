// Timed calls: invokes by operation name and routines with their waits, stops and failures.
#include <memory>

#include "TestHelpers.h"

namespace mm::test {
namespace {

// Builds on the core fixture by adding a behaviour that can own routines. Runner is declared after
// the constructor that uses it, which is allowed because member bodies see the whole class.
class RoutineTest : public CoreFixture {
protected:
    RoutineTest() { Types().Register<Runner>("Runner"); }

    /// Owns routines; its registered operations are routines too.
    class Runner : public Behaviour {
    public:
        int blinks = 0;
        // Lets a test run code from inside Start, so that a routine can begin during a frame and
        // not between two frames.
        std::function<void(Runner&)> onStart;
        void Start() override {
            if (onStart) onStart(*this);
        }
        // Counts once at the start and once after the wait, so an odd count means that the routine
        // is still waiting.
        Routine Blink() {
            ++blinks;
            co_await WaitForSeconds(0.25f);
            ++blinks;
        }
        static void Describe(TypeInfo<Runner>& t) { t.Op("Blink", &Runner::Blink); }
    };

    // The parent is set before the component is added, so the runner joins an object that already
    // has its place in the hierarchy.
    Runner* AddRunner(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject(name);
        if (parent) go->transform()->SetParent(parent->transform());
        return go->AddComponent<Runner>();
    }
};

// Routines are plain functions with their state in parameters, which live in the coroutine frame. The
// token's use count tells whether the frame is still alive.

Routine CountFrames(int* count, std::shared_ptr<int> token) {
    (void)token;
    // Never ends by itself, so its frame is freed only when the routine is stopped or its owner
    // goes. It counts before waiting: a start gives 1, and two more frames give 3.
    while (true) {
        ++*count;
        co_await NextFrame();
    }
}

// Keeps only a pointer to the caller's flag, so the flag must outlive the routine or the routine
// must be stopped first.
Routine WaitThenMark(float seconds, bool realtime, bool* done) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    *done = true;
}

// Notes the frame number at each step, so a skipped frame or two steps in one frame would show in
// the list.
Routine RecordFrames(std::vector<int>* frames, int steps) {
    for (int i = 0; i < steps; ++i) {
        frames->push_back(Time::frameCount());
        co_await NextFrame();
    }
}

// Notes where its frame lives (the address of a local) and whether the frame came fresh: the local
// starts at its initial value on every run, whatever a reused frame held before.
Routine MarkFrame(const void** where, int* seen) {
    // Used after being set to -1 below, so a second run that sees -1 and not 7 has picked up old
    // contents.
    int local = 7;
    *where = &local;
    *seen = local;
    local = -1;
    co_await NextFrame();
}

// A routine whose locals are larger than any kept frame.
Routine BigFrame(int* sum) {
    // The table is read after the wait, so it has to be stored in the coroutine frame, which makes
    // that frame at least 1024 ints large.
    int table[1024] = {};
    for (int i = 0; i < 1024; ++i) table[i] = i;
    co_await NextFrame();
    int s = 0;
    for (int v : table) s += v;
    *sum = s;
}

// ---------------------------------------------------------------- invokes

TEST_F(RoutineTest, InvokeWaitsInScaledTime) {
    Probe* p = Spawn("Target");
    // Due after one game second. Half a second passes, then five real seconds count for nothing at
    // scale 0, then 0.45 brings it to 0.95, still too early; the last 0.1 passes the mark.
    p->Invoke("Ping", 1.0f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    RunSeconds(0.5);
    Time::SetTimeScale(0);
    RunSeconds(5);
    EXPECT_EQ(p->pings, 0) << "frozen while the time scale is 0";
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Time::SetTimeScale(1);
    RunSeconds(0.45);
    EXPECT_EQ(p->pings, 0);
    RunSeconds(0.1);
    EXPECT_EQ(p->pings, 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));
    // A plain invoke runs once, so two further seconds must not bring a second call.
    RunSeconds(2);
    EXPECT_EQ(p->pings, 1);
}

TEST_F(RoutineTest, InvokeRepeatingCountsOverTime) {
    struct Case {
        float delay, rate, timeScale;
        double realSeconds;
        int calls;
    };
    // Delay and rate are in game seconds and the run length in real ones. At scale 2, 1.05 real
    // seconds are 2.1 game seconds, enough for calls at 0, 0.5, 1, 1.5 and 2.
    const Case cases[] = {
        {0.0f, 0.5f, 1.0f, 2.1, 5},                                // at 0, 0.5, 1, 1.5, 2
        {1.0f, 0.25f, 1.0f, 1.9, 4},                               // at 1, 1.25, 1.5, 1.75
        {0.5f, 1.0f, 1.0f, 0.4, 0},  {0.0f, 0.5f, 2.0f, 1.05, 5},  // two game seconds
        {0.5f, 0.5f, 0.0f, 3.0, 0},  {0.1f, 0.1f, 1.0f, 10.05, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " rate " << c.rate << " scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        Probe* p = Spawn("Repeater");
        p->traceFrames = false;
        std::vector<float> at;
        // Stores the game time of each call, since the count alone would not reveal calls that
        // come at the wrong moments.
        p->onPing = [&at](Probe&) { at.push_back(Time::time()); };
        const float start = Time::time();
        p->InvokeRepeating("Ping", c.delay, c.rate);
        RunSeconds(c.realSeconds);
        EXPECT_EQ(p->pings, c.calls);
        // A call comes with a frame, so it may be up to one frame late, scaled to game time. Each
        // is compared with the ideal schedule and not with the call before it: lateness must not
        // add up, even over the 100 calls of the last row.
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - start, c.delay + c.rate * i, 1.0 / 60 * c.timeScale + 1e-4) << "call " << i;
        // A repeating invoke stays pending even if no call has come yet, as in the row with time
        // scale 0.
        EXPECT_EQ(p->IsInvoking("Ping"), true);
        // Removed at once, because the repeating invoke would go on in the next row and write to
        // this row's `at`.
        engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(RoutineTest, CancelInvokeByNameOrAll) {
    Probe* p = Spawn("Target");
    // Frame entries are kept out of the trace so that Damage can still be its last line after many
    // more frames.
    p->traceFrames = false;
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    p->Invoke("Damage", 0.5f);
    EXPECT_TRUE(p->IsInvoking());
    EXPECT_FALSE(p->IsInvoking("Heal"));
    // Long enough for some pings but short of the 0.5 at which Damage is due, so both invokes are
    // still pending when one is cancelled.
    RunSeconds(0.25);
    const int pings = p->pings;
    EXPECT_GT(pings, 0);

    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    EXPECT_TRUE(p->IsInvoking("Damage"));
    RunSeconds(1);
    EXPECT_EQ(p->pings, pings);
    EXPECT_EQ(Trace().back(), "Target:Damage") << "the other invoke still ran";

    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    p->Invoke("Damage", 0.1f);
    // Without a name every pending invoke goes, so neither of the two just added may run.
    p->CancelInvoke();
    EXPECT_FALSE(p->IsInvoking());
    RunSeconds(1);
    EXPECT_EQ(p->pings, pings);

    // An operation that cancels its own repeating invoke runs once more, never again.
    p->onPing = [](Probe& self) { self.CancelInvoke("Ping"); };
    // The callback cancels the invoke while it is being run, so the scheduler must not put it back
    // for the next interval.
    p->InvokeRepeating("Ping", 0, 0.1f);
    RunSeconds(1);
    EXPECT_EQ(p->pings, pings + 1);

    // Destroying the behaviour drops its invokes.
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    engine.Destroy(p);
    RunSeconds(1);
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(RoutineTest, InvokeOfAMissingOperationLogsAnError) {
    Probe* p = Spawn("Target");
    // The log must name both the missing operation and the object, once, and the failed invoke
    // must not stay pending.
    p->Invoke("Explode", 0.1f);
    RunSeconds(0.5);
    EXPECT_EQ(log.Count("Explode"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Target"));
    EXPECT_FALSE(p->IsInvoking());
}

// ---------------------------------------------------------------- waits

TEST_F(RoutineTest, TimedWaitsUseScaledOrRealTime) {
    struct Case {
        bool realtime;
        float timeScale;
        double realSeconds;
        bool done;  // after waiting 1 s
    };
    // Each routine waits one second. At scale 2, 0.55 real seconds are 1.1 game seconds, which
    // ends the scaled wait but not the real one; at scale 0 only the real one can end.
    const Case cases[] = {
        {false, 1, 0.9, false}, {false, 1, 1.1, true}, {false, 0, 5, false}, {false, 2, 0.55, true},
        {true, 1, 0.9, false},  {true, 1, 1.1, true},  {true, 0, 1.1, true}, {true, 2, 0.55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.realtime ? "real" : "scaled") << " wait, scale " << c.timeScale << ", "
                                        << c.realSeconds << " s");
        Time::SetTimeScale(c.timeScale);
        Runner* r = AddRunner("Waiter");
        bool done = false;
        r->StartCoroutine(WaitThenMark(1.0f, c.realtime, &done));
        RunSeconds(c.realSeconds);
        EXPECT_EQ(done, c.done);
        // Some waits are unfinished here, and their routines hold the address of `done`.
        // Destroying the owner stops them before that variable goes out of scope.
        engine.DestroyImmediate(r->gameObject());
    }
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
    // Started inside frame 0 (from Start): one step a frame after that.
    std::vector<int> frames;
    Runner* r = AddRunner("Stepper");
    // The routine runs to its first wait inside Start, so its first entry is frame 0; the other
    // two steps follow in frames 1 and 2.
    r->onStart = [&frames](Runner& self) { self.StartCoroutine(RecordFrames(&frames, 3)); };
    RunFrames(5);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));

    bool flag = false;
    int resumedAt = -1;
    // The pointers are parameters because a coroutine copies its parameters into its frame, but
    // not the captures of the lambda it came from. The inner lambda copies the pointer `flag`, so
    // it sees later changes to the bool.
    auto waitForFlag = [](bool* flag, int* resumedAt) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        *resumedAt = Time::frameCount();
    };
    r->StartCoroutine(waitForFlag(&flag, &resumedAt));
    RunFrames(3);
    EXPECT_EQ(resumedAt, -1);
    flag = true;
    // Between frames the counter already holds the number of the frame to run next, so the wait
    // must end in the first frame after the flag is set.
    const int next = Time::frameCount();
    RunFrames(1);
    EXPECT_EQ(resumedAt, next);
}

TEST_F(RoutineTest, WaitForAsyncResumesOnceTheSceneIsLoaded) {
    engine.SetBuildList({{"Menu", "scenes/Menu.json"}, {"Level", "scenes/Level.json"}});
    // Creates an object named after the scene, so finding "LevelRoot" later shows that the new
    // scene was really built.
    engine.sceneBuilder = [this](Scene& s) { engine.CreateObject(s.name + "Root"); };
    engine.LoadSceneNow("Menu");
    Runner* loader = AddRunner("Loader");
    // Without this the loader would go with the Menu scene, and its routine would stop before it
    // could resume.
    engine.DontDestroyOnLoad(loader->gameObject());

    std::string seen;
    float progressAtResume = 0;
    auto load = [](std::string* seen, float* progress) -> Routine {
        // Kept in a local so that it lives in the routine's frame across the wait and its progress
        // can be read afterwards.
        auto op = SceneManager::LoadSceneAsync("Level");
        co_await WaitForAsync(op);
        *seen = SceneManager::GetActiveScene().name;
        *progress = op->progress();
    };
    loader->StartCoroutine(load(&seen, &progressAtResume));
    // Three frames must be too few for the load, or the wait would have nothing to prove; sixty
    // more must be enough.
    RunFrames(3);
    EXPECT_EQ(seen, "");
    RunFrames(60);
    EXPECT_EQ(seen, "Level");
    EXPECT_EQ(progressAtResume, 1.0f);
    EXPECT_NE(Find("LevelRoot"), nullptr);
}

// ---------------------------------------------------------------- stopping

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    // Holds what an action may need: the parent, the owner, and the handles for stopping the
    // routines one at a time.
    struct Rig {
        GameObject* parent;
        Runner* runner;
        std::vector<RoutineHandle> handles;
    };
    struct Case {
        const char* what;
        std::function<void(Rig&)> act;
        // Steps for each of the three routines after the action, which is run between frames.
        int stepsInNextThreeFrames;
    };
    // Destruction at frame end lets the routines take one more step before the owner goes, hence
    // 1. Deactivating, destroying now and stopping take effect at once, hence 0. Disabling the
    // behaviour alone stops nothing.
    const Case cases[] = {
        {"object deactivated", [](Rig& r) { r.runner->gameObject()->SetActive(false); }, 0},
        {"parent deactivated", [](Rig& r) { r.parent->SetActive(false); }, 0},
        {"object destroyed at frame end", [](Rig& r) { Destroy(r.runner->gameObject()); }, 1},
        {"behaviour destroyed at frame end", [](Rig& r) { Destroy(r.runner); }, 1},
        {"object destroyed now", [](Rig& r) { DestroyImmediate(r.runner->gameObject()); }, 0},
        {"StopAllCoroutines", [](Rig& r) { r.runner->StopAllCoroutines(); }, 0},
        {"StopCoroutine",
         [](Rig& r) {
             for (RoutineHandle h : r.handles) r.runner->StopCoroutine(h);
         },
         0},
        {"behaviour disabled: routines go on", [](Rig& r) { r.runner->SetEnabled(false); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig{engine.CreateObject("Parent"), nullptr, {}};
        rig.runner = AddRunner("Runner", rig.parent);
        // Some actions destroy the runner, and a raw pointer could not tell; the reference can be
        // asked later.
        Ref<Runner> runnerRef(rig.runner);
        // Three routines on the owner, each counting its steps into `count`.
        int count = 0, sibling = 0;
        // Each frame holds its own copy, so the count is 4 with three live routines and 1 once
        // every frame is freed.
        auto token = std::make_shared<int>();
        for (int i = 0; i < 3; ++i) rig.handles.push_back(rig.runner->StartCoroutine(CountFrames(&count, token)));
        // On another object outside the parent, so that an action reaching too far would stop its
        // routine and show in `sibling`.
        Runner* bystander = AddRunner("Bystander");
        bystander->StartCoroutine(CountFrames(&sibling, nullptr));
        EXPECT_EQ(count, 3) << "each runs up to its first wait at once";
        RunFrames(2);
        // Three routines with one step at the start and one in each of two frames: 3 * 3 = 9.
        EXPECT_EQ(count, 9);

        c.act(rig);
        RunFrames(3);
        const bool running = c.stepsInNextThreeFrames == 3;
        // With one step left this is 9 + 3 = 12, and with the behaviour merely disabled 9 + 9 =
        // 18.
        EXPECT_EQ(count, 9 + 3 * c.stepsInNextThreeFrames);
        EXPECT_EQ(token.use_count(), running ? 4 : 1) << "a stopped routine's frame is freed";
        EXPECT_EQ(sibling, 6) << "other behaviours' routines go on";

        // Coming back does not revive a stopped routine.
        rig.parent->SetActive(true);
        // Asked first because using a reference to a destroyed object throws.
        if (runnerRef.Alive()) runnerRef->gameObject()->SetActive(true);
        RunFrames(2);
        // Only routines that were never stopped move on: three of them for two frames add 6.
        EXPECT_EQ(count, 9 + 3 * c.stepsInNextThreeFrames + (running ? 6 : 0));
        // Takes the runner with it, so routines still running can't write to `count` after this
        // row ends.
        engine.DestroyImmediate(rig.parent);
        engine.DestroyImmediate(bystander->gameObject());
    }
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    struct Case {
        const char* what;
        bool beforeFirstWait;
        bool all;  // StopAllCoroutines, else StopCoroutine with its own handle
    };
    // There is no row for StopCoroutine before the first wait: the first step runs inside
    // StartCoroutine, before the routine's handle has been returned and stored.
    const Case cases[] = {
        {"StopAllCoroutines after a wait", false, true},
        {"StopAllCoroutines before the first wait", true, true},
        {"StopCoroutine of itself after a wait", false, false},
    };
    // Takes a pointer to the handle because the value is known only after the start; by the first
    // resume the caller has stored it.
    auto selfStopping = [](Runner* owner, bool beforeFirstWait, bool all, RoutineHandle* self, int* steps,
                           std::shared_ptr<int> token) -> Routine {
        (void)token;
        if (!beforeFirstWait) co_await NextFrame();
        if (all)
            owner->StopAllCoroutines();
        else
            owner->StopCoroutine(*self);
        ++*steps;  // the current step runs to its end
        co_await NextFrame();
        ++*steps;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runner* r = AddRunner("Runner");
        int steps = 0, sibling = 0;
        RoutineHandle handle;
        auto token = std::make_shared<int>();
        r->StartCoroutine(CountFrames(&sibling, nullptr));
        // Started after the sibling, so in each frame the sibling steps first; the counts below
        // rest on that order.
        handle = r->StartCoroutine(selfStopping(r, c.beforeFirstWait, c.all, &handle, &steps, token));
        RunFrames(4);
        EXPECT_EQ(steps, 1);
        // The frame can't be freed while its own step is running, but it must be gone once the
        // frames have run.
        EXPECT_EQ(token.use_count(), 1);
        // Stopping all before the first wait leaves the sibling with its starting step, 1.
        // Stopping all after a wait lets it step once more, 2. StopCoroutine leaves it alone, 1 +
        // 4 = 5.
        EXPECT_EQ(sibling, c.all ? (c.beforeFirstWait ? 1 : 2) : 5);
        EXPECT_EQ(log.Count("Exception"), 0);
        engine.DestroyImmediate(r->gameObject());
    }
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    auto failing = [](int* steps, std::shared_ptr<int> token) -> Routine {
        (void)token;
        ++*steps;
        co_await NextFrame();
        ++*steps;
        // An empty reference, used here as a sure way to throw from inside a resumed routine.
        Ref<GameObject> gone;
        (void)gone->name;  // throws MissingReference
        ++*steps;
    };
    Runner* r = AddRunner("Fragile");
    int steps = 0, sibling = 0;
    auto token = std::make_shared<int>();
    r->StartCoroutine(failing(&steps, token));
    r->StartCoroutine(CountFrames(&sibling, nullptr));
    RunFrames(4);
    // One step at the start and one after the wait; the third lies behind the throw. The frame is
    // freed as if the routine had ended normally.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(sibling, 5);
    ASSERT_EQ(log.Count("Exception in"), 1);
    // The entry names the owner's type and object, so a failing routine can be traced to the
    // behaviour that started it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Runner on Fragile routine"));
}

TEST_F(RoutineTest, RoutineOperationsStartByName) {
    Runner* r = AddRunner("Blinker");
    // The operation is looked up by name and its first step runs before the call returns, so one
    // blink is counted without a frame.
    r->StartCoroutine("Blink");
    EXPECT_EQ(r->blinks, 1);
    RunSeconds(0.3);
    EXPECT_EQ(r->blinks, 2);

    // Here the delay and the routine's own wait follow each other: the first blink comes after 0.5
    // s and the second about 0.25 s later, so the count is 2 at 0.4 s, 3 at 0.6 s and 4 at 0.9 s.
    r->Invoke("Blink", 0.5f);
    RunSeconds(0.4);
    EXPECT_EQ(r->blinks, 2);
    RunSeconds(0.2);
    EXPECT_EQ(r->blinks, 3);
    RunSeconds(0.3);
    EXPECT_EQ(r->blinks, 4);

    // A message starts the routine as well, with its first step done at once.
    r->gameObject()->SendMessage("Blink");
    EXPECT_EQ(r->blinks, 5);

    r->StartCoroutine("Wink");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Wink"));
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    Runner* r = AddRunner("Sleeper");
    r->gameObject()->SetActive(false);
    int count = 0;
    auto token = std::make_shared<int>();
    // Calling CountFrames already creates the frame, but the body has not begun. The refused start
    // must free that frame and run no step, and it returns the id 0, which stands for no routine.
    const RoutineHandle h = r->StartCoroutine(CountFrames(&count, token));
    EXPECT_EQ(h.id, 0u);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sleeper"));
}

TEST_F(RoutineTest, EndedRoutinesLeaveTheirFramesForTheNextOnes) {
#if defined(__SANITIZE_ADDRESS__)
    // Skipping ends the test here, since the reuse checked below can't be seen when each frame is
    // a separate heap block.
    GTEST_SKIP() << "frames come from the heap under the address sanitizer";
#endif
    Runner* r = AddRunner("Flasher");
    const void* first = nullptr;
    const void* again = nullptr;
    int seen = 0;
    r->StartCoroutine(MarkFrame(&first, &seen));
    RunFrames(2);  // ended: its frame waits for reuse
    // Later counts are compared with this one and not with fixed numbers, because earlier routines
    // may have left idle frames too.
    const std::size_t idle = routine_frames::IdleCount();
    EXPECT_GE(idle, 1u);
    seen = 0;
    r->StartCoroutine(MarkFrame(&again, &seen));
    // The two addresses are only compared, never read through, since the first frame has already
    // ended.
    EXPECT_EQ(again, first) << "the same frame is handed out again";
    EXPECT_EQ(seen, 7) << "a reused frame starts from the routine's own initial values";
    // The frame in use has left the idle list; when the routine ends, the count must return to its
    // former value.
    EXPECT_EQ(routine_frames::IdleCount(), idle - 1);
    RunFrames(2);
    EXPECT_EQ(routine_frames::IdleCount(), idle);

    // A stopped routine gives its frame back as an ended one does; a frame too large to keep does not
    // join the lists, and runs as any other.
    const RoutineHandle h = r->StartCoroutine(MarkFrame(&again, &seen));
    // Stopped while waiting, so the frame comes back without the routine reaching its end.
    r->StopCoroutine(h);
    RunFrames(1);
    EXPECT_EQ(routine_frames::IdleCount(), idle);
    int sum = 0;
    r->StartCoroutine(BigFrame(&sum));
    RunFrames(2);
    // The sum of 0 to 1023 is 523776, which shows that the large table survived the wait intact.
    EXPECT_EQ(sum, 1023 * 1024 / 2);
    EXPECT_EQ(routine_frames::IdleCount(), idle);
}

}  // namespace
}  // namespace mm::test

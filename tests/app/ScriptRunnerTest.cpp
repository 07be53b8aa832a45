// The headless driver running scripts against a small scene built in code: waits on the simulated clock,
// log checks that never match the script's own echo, calls and field checks through reflection, and the
// messages a failing line prints.
#include "app/ScriptRunner.h"

#include <optional>

#include <gtest/gtest.h>

#include "app/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/Application.h"

namespace mm::app {
namespace {

/// A behaviour with one field and one operation of each kind.
class ScriptProbe : public Behaviour {
public:
    // The failing-line cases quote these starting values in their messages, for example "found
    // 1.5", "found idle" and "found [1,2]", so changing one here means changing the message there.
    int count = 0;
    float speed = 1.5f;
    std::string label = "idle";
    bool armed = false;
    std::vector<int> marks{1, 2};
    std::string target;        ///< path of the last Aim argument
    int sayAfterFrames = -1;   ///< logs "probe ready" in that frame
    int quitAfterFrames = -1;  ///< asks the application to quit with status 3 after that many frames
    int frames = 0;

    // Counts first and compares afterwards, so the first update is frame 1 and a value of 12 acts
    // in the twelfth. The comparison is for equality, which makes each action happen once, and the
    // default of -1 is never reached.
    void Update() override {
        ++frames;
        if (frames == sayAfterFrames) LogInfo("probe ready");
        if (frames == quitAfterFrames) App().Quit(3);
    }
    void Add(int n) { count += n; }
    void SetSpeed(float s) { speed = s; }
    void Rename(std::string s) { label = std::move(s); }
    void Arm() { armed = true; }
    // Keeps the path and not the pointer, so a test can compare it as text; a null argument is
    // recorded as "none".
    void Aim(GameObject* go) { target = go ? go->Path() : "none"; }
    void Break() {
        Ref<GameObject> never;
        (void)never->name;  // throws MissingReference, as a broken operation would
    }

    // Scripts find fields and operations by the names given here. The remaining members, such as
    // target and sayAfterFrames, are not described, so the tests set and read them directly in
    // C++.
    static void Describe(TypeInfo<ScriptProbe>& t) {
        t.Field("count", &ScriptProbe::count)
            .Field("speed", &ScriptProbe::speed)
            .Field("label", &ScriptProbe::label)
            .Field("armed", &ScriptProbe::armed)
            .Field("marks", &ScriptProbe::marks)
            .Op("Add", &ScriptProbe::Add)
            .Op("SetSpeed", &ScriptProbe::SetSpeed)
            .Op("Rename", &ScriptProbe::Rename)
            .Op("Arm", &ScriptProbe::Arm)
            .Op("Aim", &ScriptProbe::Aim)
            .Op("Break", &ScriptProbe::Break);
    }
};

/// A process-wide record reached as @ProbeStats.
struct ProbeStats {
    int Coins = 0;
    void Bonus() { Coins += 100; }
    static void Describe(TypeInfo<ProbeStats>& t) {
        t.Field("Coins", &ProbeStats::Coins).Op("Bonus", &ProbeStats::Bonus);
    }
};
// Global because the registered singleton getter hands out its address. The fixture resets it by
// assignment, which keeps that address the same from test to test.
ProbeStats g_stats;

// Each test gets a new engine and scene, but the application, the log history, the type registry
// and g_stats are shared by the whole process. The constructor therefore resets what an earlier
// test may have left in them, apart from the registry, where it registers the probe types again.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        SetLogToStderr(false);
        App().Reset();
        // Without this an expect-log could match a line that an earlier test logged.
        ClearLogHistory();
        g_stats = ProbeStats{};
        Types().Register<ScriptProbe>("ScriptProbe");
        Types().RegisterSingleton<ProbeStats>("ProbeStats", [] { return &g_stats; });
        // Canvas (ScriptProbe) / Panel (inactive) / Accept (ScriptProbe), and Hud (ScriptProbe)
        GameObject* canvas = engine.CreateObject("Canvas");
        root = canvas->AddComponent<ScriptProbe>();
        GameObject* panel = engine.CreateObject("Panel");
        panel->transform()->SetParent(canvas->transform(), false);
        GameObject* accept = engine.CreateObject("Accept");
        accept->transform()->SetParent(panel->transform(), false);
        hidden = accept->AddComponent<ScriptProbe>();
        // Only Panel is switched off. Accept stays active itself but is inactive in the hierarchy,
        // which the tests need for calls on inactive objects and for expect-active.
        panel->SetActive(false);
        hud = engine.CreateObject("Hud")->AddComponent<ScriptProbe>();
    }
    ~ScriptRunnerTest() override {
        App().Reset();
        SetLogToStderr(true);
    }

    /// Parses and runs a script to its end; the exit status, with the failure text in `failure`.
    int Run(const std::string& text, std::optional<double> seconds = std::nullopt) {
        ScriptError error;
        auto script = ParseScript(text, "t.mms", &error);
        EXPECT_TRUE(script) << error.line << ": " << error.message;
        // -1 keeps a script that did not parse apart from the statuses the tests expect, which are
        // 0 or above.
        if (!script) return -1;
        ScriptRunner runner(std::move(*script));
        // Runner and driver are new for each call, but the engine is not: frame count, field
        // values and log carry over to the next Run in the same test. At 60 frames a second, a
        // "wait 0.5" after 30 earlier frames ends at frame 60.
        const int status = HeadlessDriver(engine, 60).Run(&runner, seconds);
        // Copied out because the runner ends with this call.
        failure = runner.failure();
        return status;
    }

    Engine engine;
    // These point to components of objects created through the engine above, so they are to be
    // used only while it lives.
    ScriptProbe* root = nullptr;
    ScriptProbe* hidden = nullptr;
    ScriptProbe* hud = nullptr;
    std::string failure;
};

TEST_F(ScriptRunnerTest, LogChecksNeverMatchTheScriptsOwnEcho) {
    // The echo "script: expect-log ..." holds the text, but only game lines count.
    EXPECT_EQ(Run("expect-log \"only in the script\"\n"), 1);
    EXPECT_EQ(failure, "t.mms:1: expected a log line containing \"only in the script\", found none");
    EXPECT_EQ(Run("wait 0.1\nexpect-no-log \"wait 0.1\"\n"), 0) << failure;
    // Every command is echoed, in order.
    int echoes = 0;
    // Compares the whole text, so the echo of the expect-no-log line, which also contains "wait
    // 0.1", is not counted.
    for (const LogLine& l : LogHistory())
        if (l.text == "script: wait 0.1") ++echoes;
    EXPECT_EQ(echoes, 1);
}

TEST_F(ScriptRunnerTest, LogChecksSeeLinesOfLongAgoWhileTheHistoryStaysBounded) {
    LogInfo("an early line");
    LogWarning("the early warning");
    for (size_t i = 0; i < 3 * kLogHistoryLines; ++i) LogInfo("line " + std::to_string(i));
    // The history may grow to twice kLogHistoryLines, so 3 * kLogHistoryLines further lines are
    // enough to push the two early ones out.
    EXPECT_LE(LogHistory().size(), 2 * kLogHistoryLines);
    EXPECT_EQ(LogHistory().back().text, "line " + std::to_string(3 * kLogHistoryLines - 1));
    // A runner that starts now sees only what is kept; one that reads as the log grows sees it all.
    EXPECT_EQ(Run("expect-log \"an early line\"\n"), 1);
    ScriptError error;
    // Built before "marker 5" is logged, so the marker counts as a line that came during this
    // runner's life. Nothing logs "marker 9".
    ScriptRunner runner(*ParseScript("wait 1\nexpect-log \"marker 5\"\nexpect-no-log \"marker 9\"\n", "t.mms", &error));
    HeadlessDriver driver(engine, 60);
    LogInfo("marker 5");
    // Taken after the marker, so the marker itself is not part of the difference checked below.
    const uint64_t before = LogLineCount();
    for (size_t i = 0; i < 3 * kLogHistoryLines; ++i) {
        LogInfo("filler " + std::to_string(i));
        // The engine runs no frame in this loop, so the simulated clock stands still and the
        // runner stays in "wait 1" however often it advances. The calls only let it read new log
        // lines before the history drops them.
        if (i % 500 == 0) runner.Advance();  // a frame now and then reads what came
    }
    // LogLineCount covers dropped lines too, unlike the size of the history. The one extra line is
    // the echo from the first Advance; later calls add none, as the script is still on its first
    // line.
    EXPECT_EQ(LogLineCount(), before + 3 * kLogHistoryLines + 1);  // and the echo of "wait 1"
    // Now the clock moves and the wait ends. The marker has left the history by then, so
    // expect-log passes only because the runner remembers what it read.
    EXPECT_EQ(driver.Run(&runner, std::nullopt), 0) << runner.failure();
}

TEST_F(ScriptRunnerTest, WaitsCostExactlyTheirSimulatedTime) {
    // Half a second at 60 frames a second is 30 frames. The "wait 0" run after it costs none, and
    // the 0.25 s limit of wait-scene adds 15, which gives 45.
    EXPECT_EQ(Run("wait 0.5\n"), 0) << failure;
    EXPECT_EQ(engine.clock().frameCount, 30);
    EXPECT_EQ(Run("wait 0\nexpect-scene Untitled\n"), 0) << failure;
    EXPECT_EQ(engine.clock().frameCount, 30);

    EXPECT_EQ(Run("wait-scene Nowhere 0.25\n"), 1);
    EXPECT_EQ(failure, "t.mms:1: expected scene Nowhere within 0.25 s, found Untitled");
    EXPECT_EQ(engine.clock().frameCount, 45);
}

TEST_F(ScriptRunnerTest, WaitLogReturnsOnceTheGameLogsTheLine) {
    // The probe logs in its twelfth update, and the wait must end with that same frame and not use
    // up the 60 frames its limit of 1 s allows. The expect-log that follows must still find the
    // line wait-log has already met.
    hud->sayAfterFrames = 12;
    EXPECT_EQ(Run("wait-log \"probe ready\" 1\nexpect-log \"ready\"\n"), 0) << failure;
    EXPECT_EQ(engine.clock().frameCount, 12);  // no frame more than needed

    EXPECT_EQ(Run("wait-log \"never said\" 0.1\n"), 1);
    EXPECT_EQ(failure, "t.mms:1: expected a log line containing \"never said\" within 0.1 s, found none");
}

TEST_F(ScriptRunnerTest, CallsReachComponentsInactiveObjectsAndSingletons) {
    // The two Add calls make 2 + 3 = 5. For a singleton a dash takes the component's place.
    // 4.25005 is off by 0.00005 and passes, while 1.5002 against 1.5, off by 0.0002, fails in the
    // next test, so the tolerance lies between. The list matches "[1, 2]" although a failure
    // message prints it as [1,2], so blanks in it do not count.
    const char* script =
        "call Canvas ScriptProbe Add 2\n"
        "call Canvas ScriptProbe Add 3\n"
        "call Canvas/Panel/Accept ScriptProbe Rename \"two words\"\n"
        "call * ScriptProbe SetSpeed 4.25\n"
        "call Hud ScriptProbe Arm\n"
        "call Hud ScriptProbe Aim Canvas/Panel\n"
        "call @ProbeStats - Bonus\n"
        "expect-field Canvas ScriptProbe count 5\n"
        "expect-field Canvas ScriptProbe speed 4.25\n"
        "expect-field Canvas ScriptProbe speed 4.25005\n"  // within the tolerance
        "expect-field Canvas/Panel/Accept ScriptProbe label \"two words\"\n"
        "expect-field Hud ScriptProbe armed true\n"
        "expect-field Hud ScriptProbe marks \"[1, 2]\"\n"
        "expect-field @ProbeStats - Coins 100\n";
    EXPECT_EQ(Run(script), 0) << failure;
    // Read from the C++ objects as well, so the result does not rest on the script's own field
    // checks alone.
    EXPECT_EQ(root->count, 5);
    EXPECT_EQ(hidden->label, "two words");
    EXPECT_EQ(hud->target, "Canvas/Panel");
    EXPECT_EQ(g_stats.Coins, 100);
}

TEST_F(ScriptRunnerTest, FailingLinesSayWhatWasExpectedAndFound) {
    struct Case {
        const char* line;
        const char* failure;  // after "t.mms:1: "
    };
    // All cases run on one scene, so none may change what a later one expects: count must still be
    // 0 after the refused Add calls. In the expect-near case Hud stands at the origin, and 3 0 4
    // is 5 m away (9 + 16 = 25), just beyond 4.9. The armed case shows that 0 is not accepted for
    // false.
    const Case cases[] = {
        {"call Nothing ScriptProbe Arm", "no object Nothing"},
        {"call Canvas/Panel ScriptProbe Arm", "Canvas/Panel has no ScriptProbe"},
        {"call Canvas NoSuchType Arm", "unknown component type NoSuchType"},
        {"call Canvas ScriptProbe Fly", "ScriptProbe has no operation Fly"},
        {"call Canvas ScriptProbe Add", "ScriptProbe.Add takes a int argument"},
        {"call Canvas ScriptProbe Add many", "ScriptProbe.Add takes int, not 'many'"},
        {"call Canvas ScriptProbe Arm now", "ScriptProbe.Arm takes no argument"},
        {"call Hud ScriptProbe Aim Canvas/Nothing", "no object Canvas/Nothing"},
        {"call @ProbeStats ProbeStats Bonus", "a singleton takes - as its component, not 'ProbeStats'"},
        {"call @Nobody - Bonus", "no singleton @Nobody"},
        {"expect-field Canvas ScriptProbe count 6", "expected Canvas ScriptProbe.count = 6, found 0"},
        {"expect-field Canvas ScriptProbe speed 1.5002", "expected Canvas ScriptProbe.speed = 1.5002, found 1.5"},
        {"expect-field Canvas ScriptProbe label busy", "expected Canvas ScriptProbe.label = busy, found idle"},
        {"expect-field Canvas ScriptProbe armed 0", "expected Canvas ScriptProbe.armed = 0, found false"},
        {"expect-field Canvas ScriptProbe marks [1]", "expected Canvas ScriptProbe.marks = [1], found [1,2]"},
        {"expect-field Canvas ScriptProbe weight 1", "ScriptProbe has no field weight"},
        {"expect-field @ProbeStats - Coins 1", "expected @ProbeStats.Coins = 1, found 0"},
        {"expect-scene MainMenu", "expected scene MainMenu, found Untitled"},
        {"expect-active Canvas/Panel true", "expected Canvas/Panel active, found it inactive"},
        {"expect-active Canvas false", "expected Canvas inactive, found it active"},
        {"expect-active Canvas/Gone true", "expected Canvas/Gone active, found no object Canvas/Gone"},
        {"expect-text Canvas/Gone \"x\"", "expected text \"x\" at Canvas/Gone, found no object Canvas/Gone"},
        {"expect-text Canvas \"x\"", "expected text \"x\" at Canvas, found no Text there"},
        {"click Canvas/Gone", "no object Canvas/Gone"},
        {"place Canvas/Gone 1 2 3", "no object Canvas/Gone"},
        {"expect-near Hud 3 0 4 4.9", "expected Hud within 4.9 m of 3 0 4, found it at 0.00 0.00 0.00 (5.00 m away)"},
    };
    // The lines are passed without a line end, so a script's last line must also work without one.
    // Messages are compared whole, not just by their start.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_EQ(failure, std::string("t.mms:1: ") + c.failure);
    }
    // A failed line is the last one run.
    EXPECT_EQ(Run("expect-scene Untitled\nexpect-scene Elsewhere\ncall Canvas ScriptProbe Add 1\n"), 1);
    EXPECT_EQ(failure, "t.mms:2: expected scene Elsewhere, found Untitled");
    EXPECT_EQ(root->count, 0);
}

TEST_F(ScriptRunnerTest, PlaceMovesAnObjectAndExpectNearReadsWhereItIs) {
    // From 10 0 -4 to 13 0 0 is 3 along x and 4 along z, exactly 5 m, so a distance equal to the
    // limit still counts as near.
    EXPECT_EQ(Run("place Hud 10 0 -4 90\nexpect-near Hud 10 0 -4 0.001\nexpect-near Hud 13 0 0 5\n"), 0) << failure;
    // The fourth number of place is the turn about the y axis in degrees. It is compared with a
    // tolerance because angles read back from a rotation can be slightly off.
    EXPECT_NEAR(hud->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ScriptRunnerTest, ActiveMeansActiveInTheHierarchy) {
    // Accept is active itself, but its parent Panel is not.
    EXPECT_EQ(Run("expect-active Canvas/Panel/Accept false\nexpect-active Canvas true\n"), 0) << failure;
}

TEST_F(ScriptRunnerTest, AnOperationThatThrowsIsLoggedAndTheScriptGoesOn) {
    EXPECT_EQ(Run("call Canvas ScriptProbe Break\ncall Canvas ScriptProbe Add 1\n"), 0) << failure;
    EXPECT_EQ(root->count, 1);
    // The echo of the call holds the word Break as well, so the level is checked along with the
    // text to find the report of the exception.
    bool logged = false;
    for (const LogLine& l : LogHistory())
        logged |= l.level == LogLevel::Error && l.text.find("Break") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunWithItsStatus) {
    // The status is the number given to quit, and the Add on the next line must not run.
    EXPECT_EQ(Run("quit 4\ncall Canvas ScriptProbe Add 1\n"), 4);
    EXPECT_EQ(root->count, 0);
    // The quit request lives in the application and not in the runner, so it has to be cleared
    // before the second run.
    App().Reset();
    // The game quitting ends a script that still waits, with the game's status.
    hud->quitAfterFrames = 5;
    EXPECT_EQ(Run("wait 10\n"), 3);
    // The count covers both runs, so it also shows that the quit script cost no frame. The status
    // 3 comes from the probe's own call to Quit.
    EXPECT_EQ(engine.clock().frameCount, 5);
}

TEST_F(ScriptRunnerTest, SecondsLimitTheRun) {
    HeadlessDriver driver(engine, 50);
    // With no script the driver runs until the time is up and returns 0: 2 s at 50 frames a second
    // are 100 frames.
    EXPECT_EQ(driver.Run(nullptr, 2.0), 0);
    EXPECT_EQ(engine.clock().frameCount, 100);
    // A script that is still waiting when the time is up fails.
    EXPECT_EQ(Run("wait 5\n", 1.0), 1);
    // Run uses 60 frames a second, so its limit of 1 s adds 60 to the 100 frames from before.
    EXPECT_EQ(engine.clock().frameCount, 160);
}

TEST_F(ScriptRunnerTest, ScreenshotWithoutRendererWarnsAndGoesOn) {
    // Status 0 shows that the missing renderer does not fail the line and that the expect-scene
    // after it still ran. The warning in the log is the only trace, so it is looked up by level
    // and text.
    EXPECT_EQ(Run("screenshot shot.png\nexpect-scene Untitled\n"), 0) << failure;
    bool warned = false;
    for (const LogLine& l : LogHistory())
        warned |= l.level == LogLevel::Warning && l.text.find("screenshot needs the renderer") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace mm::app

// Scripts that click as a player's mouse does: pointer-click and click-at press and release the left
// button a frame apart, the input step hands that to the UI pointer, and only what lies on top at that
// point is pressed. A control covered, hidden or switched off makes the line fail and say why.
#include <optional>

#include "app/HeadlessDriver.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchInput.h"
#include "platform/services/Application.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::app {
namespace {

class PointerScriptTest : public test::UiFixture {
protected:
    PointerScriptTest() {
        App().Reset();
        engine.AddSubsystem<InputSubsystem>(InputConfig::Default());
        input::SetScreenSize(1280, 720);
        recorder = engine.CreateObject("Recorder")->AddComponent<test::Recorder>();
        // Canvas / Play (a button), Canvas / Cover (a picture over Covered), Canvas / Off (not interactable),
        // Canvas / Hidden (inactive), Canvas / Fire (a held touch button) and a plain object.
        GameObject* canvas = MakeCanvas("Canvas")->gameObject();
        Bound(canvas, "Play", {100, 100, 200, 100});
        Bound(canvas, "Covered", {500, 100, 200, 100});
        MakeRect(canvas, "Cover", {450, 50, 300, 200})->gameObject()->AddComponent<Image>();
        Bound(canvas, "Off", {100, 400, 200, 100})->interactable = false;
        Bound(canvas, "Hidden", {500, 400, 200, 100})->gameObject()->SetActive(false);
        RectTransform* fire = MakeRect(canvas, "Fire", {900, 100, 100, 100});
        fire->gameObject()->AddComponent<Image>();
        fire->gameObject()->AddComponent<TouchButton>()->buttonName = "FireBullets";
        engine.CreateObject("Spot");
    }
    ~PointerScriptTest() override { App().Reset(); }

    Button* Bound(GameObject* parent, const std::string& name, Rect r) {
        Button* b = MakeButton(parent, name, r);
        b->onClick.bindings.push_back(Bind(recorder, name == "Play" ? "Hit" : "TakeInt"));
        return b;
    }

    int Run(const std::string& text) {
        ScriptError error;
        auto script = ParseScript(text, "t.mms", &error);
        EXPECT_TRUE(script) << error.line << ": " << error.message;
        if (!script) return -1;
        ScriptRunner runner(std::move(*script));
        const int status = HeadlessDriver(engine, 60).Run(&runner, std::nullopt);
        failure = runner.failure();
        return status;
    }

    test::Recorder* recorder = nullptr;
    std::string failure;
};

TEST_F(PointerScriptTest, ClicksReachWhatLiesOnTopThroughThePointer) {
    const int start = engine.clock().frameCount;
    EXPECT_EQ(Run("pointer-click Canvas/Play\n"), 0) << failure;
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(engine.clock().frameCount - start, 2) << "a press frame and a release frame";
    // At a screen point, as a tap would land: the middle of Play, then empty canvas beside it.
    EXPECT_EQ(Run("click-at 200 150\nclick-at 1200 700\n"), 0) << failure;
    EXPECT_EQ(recorder->calls.size(), 2u);
    // The mouse button is up again after every click, so the game sees no stuck press.
    engine.RunFrames(1);
    EXPECT_FALSE(InputSubsystem::Current()->state().GetKey(KeyCode::Mouse0));
}

TEST_F(PointerScriptTest, AClickThatCannotLandFailsAndSaysWhy) {
    struct Case {
        const char* line;
        const char* failure;  // after "t.mms:1: "
    };
    const Case cases[] = {
        {"pointer-click Canvas/Covered", "the pointer at (600, 150) reaches no control (Canvas/Cover is on top)"},
        {"pointer-click Canvas/Off", "button Canvas/Off is not interactable"},
        {"pointer-click Canvas/Hidden", "Canvas/Hidden is not shown (inactive)"},
        {"pointer-click Spot", "Spot has no RectTransform: it is not on the screen"},
        {"pointer-click Canvas/Gone", "no object Canvas/Gone"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_EQ(failure, std::string("t.mms:1: ") + c.failure);
        engine.RunFrames(1);
        EXPECT_FALSE(InputSubsystem::Current()->state().GetKey(KeyCode::Mouse0)) << c.line;
    }
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(PointerScriptTest, AnOnScreenButtonIsHeldForTheFrameOfThePress) {
    // A touch button is down while the pointer holds it: the press frame, released on the next.
    bool seen = false;
    struct Watch : Behaviour {
        bool* seen = nullptr;
        void Update() override { *seen = *seen || TouchInput::GetButton("FireBullets"); }
    };
    auto* watch = engine.CreateObject("Watch")->AddComponent<Watch>();
    watch->seen = &seen;
    EXPECT_EQ(Run("pointer-click Canvas/Fire\n"), 0) << failure;
    EXPECT_TRUE(seen);
    EXPECT_FALSE(TouchInput::GetButton("FireBullets"));
}

}  // namespace
}  // namespace mm::app

// The keyboard layer and the touch layer: edges per frame, eased axes, overrides, configuration.
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchInput.h"
#include "platform/input/TouchJoystick.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

/// Reads the input inside Update, as game code does, one entry per frame.
class InputProbe : public Behaviour {
public:
    // Read afresh in each Update, so a test that wants other names must set them before it runs
    // the frames it checks.
    std::string button = "Jump";
    std::string axis = "Vertical";
    // The five lists grow together, one entry per Update: index 0 is the first frame run, and
    // back() is the latest.
    std::vector<bool> down, held, up;
    std::vector<float> value, raw;
    void Update() override {
        down.push_back(Input::GetButtonDown(button));
        held.push_back(Input::GetButton(button));
        up.push_back(Input::GetButtonUp(button));
        value.push_back(Input::GetAxis(axis));
        raw.push_back(Input::GetAxisRaw(axis));
    }
    static void Describe(TypeInfo<InputProbe>&) {}
};

// Drives input from both ends: tests write keys, buttons and axes through state(), run frames,
// then read what the probe saw inside Update or ask the static Input functions afterwards.
class InputTest : public UiFixture {
protected:
    InputTest() {
        input_ = engine.AddSubsystem<InputSubsystem>();
        probe_ = engine.CreateObject("Probe")->AddComponent<InputProbe>();
    }
    InputState& state() { return input_->state(); }
    InputSubsystem* input_;
    InputProbe* probe_;
};

TEST_F(InputTest, ButtonDownAndUpAreEachTrueForExactlyOneFrame) {
    // Held through frames 2..4 by its key, then by code through 6..7.
    engine.RunFrames(1);
    state().SetKey("space", true);
    engine.RunFrames(3);
    state().SetKey("space", false);
    engine.RunFrames(1);
    state().SetButton("Jump", true);
    engine.RunFrames(2);
    state().SetButton("Jump", false);
    engine.RunFrames(2);
    // Nine frames in all (1 + 3 + 1 + 2 + 2). The press edges fall on frames 2 and 6, the first
    // held frames; the release edges fall on 5 and 8, the first frames no longer held.
    EXPECT_EQ(probe_->held, (std::vector<bool>{false, true, true, true, false, true, true, false, false}));
    EXPECT_EQ(probe_->down, (std::vector<bool>{false, true, false, false, false, true, false, false, false}));
    EXPECT_EQ(probe_->up, (std::vector<bool>{false, false, false, false, true, false, false, true, false}));
}

TEST_F(InputTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
    state().SetKey(KeyCode::Space, true);
    // Both calls land before any frame runs, so the final key state alone would show nothing. The
    // press has to be remembered for one frame, which pushes the release edge to the second.
    state().SetKey(KeyCode::Space, false);
    engine.RunFrames(3);
    EXPECT_EQ(probe_->down, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(probe_->held, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(probe_->up, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, KeysEaseAnAxisToFullAndGravityBringsItBack) {
    // Default sensitivity and gravity are 3 units a second: a third of a second each way at 60 fps.
    state().SetKey("w", true);
    engine.RunFrames(10);
    // Each frame adds 3 / 60 = 0.05, so ten frames give 0.5, while the raw value jumps straight to
    // 1.
    EXPECT_NEAR(probe_->value.back(), 0.5f, 1e-4f);
    EXPECT_EQ(probe_->raw.back(), 1.0f);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(probe_->value.back(), 1.0f);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(probe_->value.back(), 1.0f);  // stays at full, never beyond

    state().SetKey("w", false);
    engine.RunFrames(1);
    EXPECT_EQ(probe_->raw.back(), 0.0f);
    EXPECT_LT(probe_->value.back(), 1.0f);
    // With the frame above this makes 20 steps of 0.05, just enough to fall from 1 to 0. The exact
    // comparison below also demands that the value settles on zero instead of hovering near it.
    engine.RunFrames(19);
    EXPECT_EQ(probe_->value.back(), 0.0f);

    // Turning round snaps through zero instead of easing back first.
    state().SetKey("up", true);
    engine.RunFrames(20);
    state().SetKey("up", false);
    // Release and opposite press happen in the same gap between frames. The value drops from 1 to
    // 0 and takes one step the other way, giving -0.05; easing back without the snap would give
    // 0.95.
    state().SetKey("s", true);
    engine.RunFrames(1);
    EXPECT_NEAR(probe_->value.back(), -0.05f, 1e-4f);
    EXPECT_EQ(probe_->raw.back(), -1.0f);
}

TEST_F(InputTest, ASetAxisOverridesTheKeysUntilReleased) {
    state().SetKey("w", true);
    // Thirty frames are more than the 20 needed, so the key has fully eased the axis to 1 before
    // the override begins.
    engine.RunFrames(30);
    state().SetAxis("Vertical", -0.4f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(probe_->value.back(), -0.4f);
    EXPECT_FLOAT_EQ(probe_->raw.back(), -0.4f);
    state().SetAxis("Vertical", 0);  // held at rest still overrides
    engine.RunFrames(1);
    EXPECT_EQ(probe_->value.back(), 0.0f);
    state().ReleaseAxis("Vertical");
    engine.RunFrames(1);
    // W was held all along, so one frame after the release the axis is back at 1; easing up again
    // from the override's 0 would give just 0.05.
    EXPECT_FLOAT_EQ(probe_->value.back(), 1.0f);
}

TEST_F(InputTest, MouseButtonsAreKeysAndFeedMappedButtons) {
    // The second argument carries the buttons: 1 means button 0 is down and button 1 is not, and
    // the later 0 lets go.
    state().SetMouse({320, 200}, 1);
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), Vector3(320, 200, 0));
    engine.RunFrames(1);
    // The button is still held in this second frame, so the edge query has gone quiet while anyKey
    // stays true.
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    state().SetMouse({0, 0}, 0);
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp("mouse 0"));
}

TEST_F(InputTest, KeysAreFoundByEitherNameAndUnknownNamesAreRefused) {
    EXPECT_TRUE(state().SetKey("C", true));
    EXPECT_TRUE(state().SetKey("LeftShift", true));
    // An unknown name returns false instead of throwing, and reading it later gives false as well.
    EXPECT_FALSE(state().SetKey("hyperspace", true));
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::C));
    EXPECT_TRUE(Input::GetKeyDown("c"));
    EXPECT_TRUE(Input::GetKey("left shift"));
    EXPECT_FALSE(Input::GetKey("hyperspace"));

    // Every code has a name that leads back to it, by either spelling.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
        EXPECT_EQ(KeyFromName(EnumToString(key)), key) << EnumToString(key);
    }
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndWarnsOnce) {
    // Must be in place before the first unknown read, since a warning is not repeated for the same
    // name and kind.
    LogCapture log;
    engine.RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Throttle"));
    EXPECT_EQ(log.Count("\"Throttle\" is not set up"), 2);  // once as an axis, once as a button
    // A name that code sets is known, even before the frame that first shows it.
    state().SetButton("FireBullets", true);
    // No frame has run since SetButton, so the button still reads as up, yet the name already
    // counts as known and raises no warning.
    EXPECT_FALSE(Input::GetButton("FireBullets"));
    EXPECT_FALSE(log.Contains("FireBullets"));
}

TEST_F(InputTest, ConfigurationFromContentDrivesNamedAxesAndButtons) {
    // The second argument names the source of the text and is what error messages quote.
    state().Configure(InputConfig::FromJson(Json::parse(R"({
        "axes": { "Rotate": { "positive": ["e"], "negative": ["q"], "sensitivity": 6, "invert": true } },
        "buttons": { "FireBullets": ["f", "mouse 0"] }
    })"),
                                            "config/input.json"));
    probe_->button = "FireBullets";
    probe_->axis = "Rotate";
    state().SetKey("f", true);
    state().SetKey("e", true);
    engine.RunFrames(10);
    EXPECT_TRUE(probe_->down.front());
    EXPECT_TRUE(probe_->held.back());
    // Each frame moves 6 / 60 = 0.1, so ten frames reach 1; "e" is the positive key, and invert
    // turns the result into -1.
    EXPECT_FLOAT_EQ(probe_->value.back(), -1.0f);   // six units a second reach full in ten frames
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // the default set was replaced
}

TEST_F(InputTest, ConfigurationErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* where;
    };
    // Expected places are the file name, a colon and a path into the JSON, with array items
    // counted from 0: "jetpack" is the second key, hence /positive/1. The negative gravity is
    // looked for at its axis, not at the field.
    const Case cases[] = {
        {R"({ "axes": { "Vertical": { "positive": ["w", "jetpack"] } } })",
         "config/input.json:/axes/Vertical/positive/1"},
        {R"({ "axes": { "Vertical": { "speed": 3 } } })", "config/input.json:/axes/Vertical/speed"},
        {R"({ "axes": { "Vertical": { "gravity": "fast" } } })", "config/input.json:/axes/Vertical/gravity"},
        {R"({ "axes": { "Vertical": { "gravity": -1 } } })", "config/input.json:/axes/Vertical"},
        {R"({ "buttons": { "Jump": "space" } })", "config/input.json:/buttons/Jump"},
        {R"({ "keys": {} })", "config/input.json:/keys"},
        {R"([1, 2])", "config/input.json:/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            InputConfig::FromJson(Json::parse(c.json), "config/input.json");
            // Reached when the parser did not throw, so a bad configuration that slips through
            // fails the test. The check below is a substring match and leaves the rest of the
            // message free to change.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST_F(InputTest, TouchControlsWinOverTheKeyboardAndFallBackToIt) {
    auto* stick = engine.CreateObject("Joystick")->AddComponent<TouchJoystick>();
    auto* jump = engine.CreateObject("JumpButton")->AddComponent<TouchButton>();
    jump->buttonName = "Jump";
    state().SetKey("d", true);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 1.0f);  // nothing on screen: the keyboard's value

    // The vector (-3, 4) has length 5, so dividing by it gives (-0.6, 0.8): the direction is kept
    // and the size capped.
    stick->SetValue({-3, 4});  // beyond the rim: shortened to length 1
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), -0.6f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Vertical"), 0.8f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // the keyboard layer is not touched

    stick->gameObject()->SetActive(false);  // a hidden stick springs back
    engine.RunFrames(1);
    // D is still held, so Horizontal returns to the keyboard's 1, while Vertical has no key down
    // and falls to 0.
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(TouchInput::GetAxis("Vertical"), 0.0f);

    jump->Press();
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Jump"));
    // Touch presses do not flow back into the keyboard layer; the fallback runs one way, from
    // keyboard to touch.
    EXPECT_FALSE(Input::GetButton("Jump"));
    // Nothing calls a release here: disabling alone has to end the press, or the button would stay
    // held. The release edge shows in the next frame.
    jump->SetEnabled(false);  // a disabled button lets go
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonUp("Jump"));

    state().SetKey("space", true);
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Jump"));  // the keyboard's Jump reaches the touch layer
    TouchInput::SetAxis("Rotate", 0.5f);             // a touch-only name
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Rotate"), 0.5f);
}

// A plain TEST without the fixture, so the first read happens before this test has made an engine.
TEST(InputWithoutSubsystem, EverythingReadsAtRest) {
    SetLogToStderr(false);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // no engine at all
    // This engine gets no input subsystem. The touch values set below have nowhere to take effect
    // and still read as at rest after two frames, and state() is null, so callers must check it
    // before use.
    Engine engine;
    TouchInput::SetButton("Jump", true);
    TouchInput::SetAxis("Vertical", 1);
    engine.RunFrames(2);
    EXPECT_EQ(Input::state(), nullptr);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::mousePosition(), Vector3());
    EXPECT_FALSE(TouchInput::GetButton("Jump"));
    EXPECT_EQ(TouchInput::GetAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace mm::test

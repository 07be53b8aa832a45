// The real devices: SDL events built by hand (no window, no SDL_Init) reach keys, virtual axes and
// buttons through the shipped mapping; the mapping file itself; the controls help.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Content.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/input/TouchInput.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

// The event starts zeroed and only the fields set here carry meaning. Repeat is separate because
// SDL reports a held key as further key-down events with that flag set.
SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// Takes the position as -1 to 1 in SDL's own directions, where up on a stick is negative. The cast
// drops the fraction, so 0.6 becomes 19660; checks on stick values need a small tolerance.
SDL_Event PadAxis(SDL_GameControllerAxis a, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

// The position is in SDL's window coordinates, with y counted down from the top.
SDL_Event MouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and movement are independent here, so a test can send a movement without caring where
// the pointer is.
SDL_Event MouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Handles the events at once, but the tests read them through per-frame queries, so a RunFrames
// has to follow. Events fed together belong to the same frame.
void Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) input::HandleSdlEvent(e);
}

class DevicesTest : public UiFixture {
protected:
    DevicesTest() {
        // The mapping is passed in, so these tests do not depend on a mapping file under the
        // content root.
        input_ = engine.AddSubsystem<InputSubsystem>(InputConfig::Default());
        // The height matters to the mouse tests: y is turned over against 720.
        input::SetScreenSize(1280, 720);
    }
    InputSubsystem* input_;
};

TEST_F(DevicesTest, SdlKeysBecomeOurKeys) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Two SDL keys lead to Escape: the ordinary one and Android's back key.
    const Case cases[] = {{SDLK_c, KeyCode::C},
                          {SDLK_w, KeyCode::W},
                          {SDLK_7, KeyCode::Alpha7},
                          {SDLK_SPACE, KeyCode::Space},
                          {SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_LSHIFT, KeyCode::LeftShift},
                          {SDLK_UP, KeyCode::UpArrow},
                          {SDLK_KP_ENTER, KeyCode::KeypadEnter},
                          {SDLK_KP_0, KeyCode::Keypad0},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_SLASH, KeyCode::Slash}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        // Press and release go into separate frames, so each edge can be seen in its own frame.
        Feed({Key(c.sym, true)});
        engine.RunFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        Feed({Key(c.sym, true, true), Key(c.sym, false)});  // a held key's repeats change nothing
        engine.RunFrames(1);
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    // A key without a counterpart gives an empty result instead of some default key.
    EXPECT_EQ(input::KeyFromSdl(SDLK_MUTE), std::nullopt);
}

TEST_F(DevicesTest, EveryDeviceReachesTheNamesTheGameReads) {
    enum Kind { kAxis, kButton, kKey };
    struct Case {
        const char* what;
        std::vector<SDL_Event> press;
        Kind kind;
        const char* name;
        float value;  // an axis's value, or 1 for a held button or key
    };
    // Some expected values are worked out. A stick at 0.6 gives 0.5, which is what a dead zone of
    // 0.2 stretched over the rest yields: (0.6 - 0.2) / 0.8. The d-pad gives -0.05 because a
    // button-driven axis eases in and only one frame has run. Thirty pixels of mouse movement give
    // 3, a tenth per pixel, and a move of -20 in y gives +2 since SDL counts y downwards.
    const Case cases[] = {
        {"space jumps", {Key(SDLK_SPACE, true)}, kButton, "Jump", 1},
        {"pad A jumps", {PadButton(SDL_CONTROLLER_BUTTON_A, true)}, kButton, "Jump", 1},
        {"f fires", {Key(SDLK_f, true)}, kButton, "FireBullets", 1},
        {"pad X fires", {PadButton(SDL_CONTROLLER_BUTTON_X, true)}, kButton, "FireBullets", 1},
        {"pad B crouches", {PadButton(SDL_CONTROLLER_BUTTON_B, true)}, kKey, "c", 1},
        {"pad back is escape", {PadButton(SDL_CONTROLLER_BUTTON_BACK, true)}, kKey, "escape", 1},
        {"stick up walks", {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1)}, kAxis, "Vertical", 1},
        {"half stick past the dead zone", {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f)}, kAxis, "Horizontal", 0.5f},
        {"a small tilt is in the dead zone", {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.15f)}, kAxis, "Horizontal", 0},
        {"d-pad steers", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, kAxis, "Horizontal", -0.05f},
        {"right stick turns", {PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -1)}, kAxis, "Rotate", -1},
        {"right trigger pulled stomps", {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f)}, kButton, "Stomp", 1},
        {"left trigger pulled rides the dragon", {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)}, kButton, "Dragon", 1},
        {"pad X breathes fire in the saddle", {PadButton(SDL_CONTROLLER_BUTTON_X, true)}, kButton, "Breath", 1},
        {"g spits a fire ball", {Key(SDLK_g, true)}, kButton, "FireBall", 1},
        {"mouse moves the look with the right button",
         {MouseButton(SDL_BUTTON_RIGHT, true), MouseMotion(0, 0, 30, 0)},
         kAxis,
         "Mouse X",
         3},
        {"mouse up looks up", {MouseButton(SDL_BUTTON_RIGHT, true), MouseMotion(0, 0, 0, -20)}, kAxis, "Mouse Y", 2},
        {"mouse alone does not look", {MouseMotion(0, 0, 30, 0)}, kAxis, "Mouse X", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Feed takes a braced list and the case holds a vector, so the events are handed over one
        // by one.
        for (const SDL_Event& e : c.press) input::HandleSdlEvent(e);
        engine.RunFrames(1);
        switch (c.kind) {
            case kAxis:
                // The tolerance covers the fraction lost when the stick position is turned into an
                // integer.
                EXPECT_NEAR(Input::GetAxis(c.name), c.value, 1e-3f);
                EXPECT_NEAR(TouchInput::GetAxis(c.name), c.value, 1e-3f);  // the touch layer falls back to it
                break;
            case kButton:
                // Asks for the press edge, not just the held state, so a button still held from
                // the case before would fail here.
                EXPECT_TRUE(Input::GetButtonDown(c.name));
                EXPECT_TRUE(TouchInput::GetButton(c.name));
                break;
            case kKey:
                EXPECT_TRUE(Input::GetKeyDown(c.name));
                break;
        }
        // Keys and sticks stay as they are until an event changes them, so whatever the case
        // pressed is let go by hand before the next one.
        input_->state().ReleaseAll();
        input_->state().Configure(InputConfig::Default());  // eased axes start from rest
        // One frame passes so that the release is over before the next case looks for a new press;
        // several cases in a row use the same button.
        engine.RunFrames(1);
    }
}

TEST_F(DevicesTest, ATriggerIsHeldFromHalfItsTravelUntilItFallsBelowAQuarter) {
    struct Step {
        float travel;
        bool held, down, up;
    };
    // The steps form one pull and depend on their order. A travel of 0.3 appears twice with
    // different answers: not held on the way in, still held on the way back, because the release
    // point lies below the press point. With a single threshold, a finger trembling around it
    // would press again and again.
    const Step steps[] = {
        {0.3f, false, false, false},  // resting a finger on it
        {0.55f, true, true, false},   // past half way: pressed
        {1.0f, true, false, false},
        {0.3f, true, false, false},  // easing off, still held: no second press on the way back
        {0.6f, true, false, false},
        {0.2f, false, false, true},  // let go
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.travel);
        // One axis event per step; the press and release edges have to be derived from the travel
        // alone.
        Feed({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.travel)});
        engine.RunFrames(1);
        EXPECT_EQ(Input::GetKey(KeyCode::GamepadRightTrigger), s.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::GamepadRightTrigger), s.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::GamepadRightTrigger), s.up);
        EXPECT_EQ(Input::GetButton("Stomp"), s.held);
        // The two triggers are tracked apart: pulling the right one must not touch the left.
        EXPECT_FALSE(Input::GetKey(KeyCode::GamepadLeftTrigger));
    }
    // Losing the focus lets a pulled trigger go with everything else.
    Feed({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)});
    engine.RunFrames(1);
    // Without a held trigger the focus check below would prove nothing, so the test stops here if
    // the pull did not register.
    ASSERT_TRUE(Input::GetButton("Dragon"));
    Feed({FocusLost()});
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::GamepadLeftTrigger));
    // 0.4 lies between the release and the press point. Had the old held state outlived the loss
    // of focus, this would count as still held; only a trigger that was reset reads it as not
    // pressed.
    Feed({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.4f)});  // the next pull starts from rest
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetButton("Dragon"));
}

TEST_F(DevicesTest, TriggerPressesComeBackFromARecordingOfTheAxisAlone) {
    std::vector<InputEvent> recorded;
    // The recorder sees events as they enter the input state, before a frame has run.
    input_->state().SetRecorder([&](const InputEvent& e) { recorded.push_back(e); });
    Feed({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f)});
    // The recorder writes into a local vector, so it is taken off before anything else can reach
    // it.
    input_->state().SetRecorder({});
    // One entry, not two: the trigger's key press is not recorded beside the axis. If it were, a
    // replay would get the press from both sources.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].kind, InputEvent::Kind::Pad);

    // A fresh state without an engine or any past, so what it reports can come only from the
    // recorded event and the mapping.
    InputState again(InputConfig::Default());
    again.Apply(recorded[0]);
    // Apply only takes the event in; Sample closes a frame, here a sixtieth of a second, after
    // which the edges can be asked for.
    again.Sample(1.0f / 60);
    EXPECT_TRUE(again.GetKeyDown(KeyCode::GamepadLeftTrigger));
    EXPECT_TRUE(again.GetButtonDown("Dragon"));
}

TEST_F(DevicesTest, MouseMovementIsOneFramesDelta) {
    // The right button is held throughout, since the mapping ignores mouse movement without it. 10
    // + 15 = 25 pixels, a tenth each, gives 2.5.
    Feed({MouseButton(SDL_BUTTON_RIGHT, true), MouseMotion(0, 0, 10, 0), MouseMotion(0, 0, 15, 0)});
    engine.RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.5f, 1e-4f);  // both moves of the frame add up
    engine.RunFrames(1);
    // The button is still down in this frame, so the zero comes from the missing movement. It is
    // compared exactly: a mouse axis must not ease out like a key.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // no movement, no look
}

TEST_F(DevicesTest, TheMouseIsInScreenPixelsFromTheBottomLeft) {
    Feed({MouseMotion(100, 20, 0, 0)});
    engine.RunFrames(1);
    // SDL's y of 20 from the top becomes 720 - 20 = 700 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 700, 0));
    // No motion event comes before this click, so the button event's own position must move the
    // pointer: 720 - 700 = 20.
    Feed({MouseButton(SDL_BUTTON_LEFT, true, 300, 700)});
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 20, 0));
}

TEST_F(DevicesTest, LosingTheFocusOrThePadLetsEverythingGo) {
    Feed({Key(SDLK_w, true), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1)});
    // A key eases its axis towards 1, so a single frame would not be enough; thirty leave it time
    // to arrive.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    Feed({FocusLost()});
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // Exactly zero after one frame: the axis is not allowed to glide back while the window is out
    // of focus.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

// A plain TEST, because the fixture would bring an engine with input, the very thing that has to
// be absent. Events can arrive before the engine is set up, and they must be ignored without a
// crash.
TEST(DevicesWithoutInput, EventsAreDropped) {
    SetLogToStderr(false);
    Feed({Key(SDLK_SPACE, true)});  // no engine at all
    Engine engine;                  // an engine without input
    Feed({Key(SDLK_SPACE, true), MouseMotion(1, 1, 1, 1), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1),
          MouseButton(SDL_BUTTON_LEFT, true)});
    engine.RunFrames(1);
    // Asking for a key without an input subsystem answers false, and the events fed earlier have
    // left no trace.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(InputMapping, TheShippedFileIsTheDefaultAndNamesEveryInputTheGameReads) {
    // The path starts at the fixtures directory, so the test reads the real file from the source
    // tree whatever the working directory is.
    const std::string file = std::string(MM_TEST_FIXTURES) + "/../../content/config/input.json";
    const InputConfig shipped = InputConfig::LoadFile(file, "config/input.json");
    // Compares the complete mapping, so a change made in the file but not in the built-in default,
    // or the other way round, fails here.
    EXPECT_TRUE(shipped == InputConfig::Default());
    // Equality would still hold if a name were missing from both sides, so the names are checked
    // on their own.
    for (const char* axis : {"Horizontal", "Vertical", "Rotate", "Mouse X", "Mouse Y"})
        EXPECT_TRUE(shipped.axes.contains(axis)) << axis;
    for (const char* button :
         {"Jump", "FireBullets", "CarForm", "AnimalForm", "Gun", "Special", "Stomp", "Dragon", "Breath", "FireBall"})
        EXPECT_TRUE(shipped.buttons.contains(button)) << button;
}

// An error has to say where it is: the file name, a colon, then the path of the faulty value
// inside the JSON.
TEST(InputMapping, DeviceFieldsAreCheckedWithFileAndPlace) {
    struct Case {
        const char* json;
        const char* where;
    };
    // Each text holds one mistake, and the path tells which part is wrong. "hyper" is a bad name,
    // so its path ends at the name; "gamepad q" is a bad entry in a list, so its path ends in the
    // index 0. A dead zone of 1 is refused too, as it would leave the stick no travel.
    const Case cases[] = {
        {R"({ "axes": { "Vertical": { "gamepadAxis": "leftz" } } })", "config/input.json:/axes/Vertical/gamepadAxis"},
        {R"({ "axes": { "Mouse X": { "mouseAxis": "z" } } })", "config/input.json:/axes/Mouse X/mouseAxis"},
        {R"({ "axes": { "Mouse X": { "hold": ["mouse 9"] } } })", "config/input.json:/axes/Mouse X/hold/0"},
        {R"({ "axes": { "Vertical": { "gamepadDead": 1 } } })", "config/input.json:/axes/Vertical/gamepadDead"},
        {R"({ "buttons": { "Jump": ["gamepad z"] } })", "config/input.json:/buttons/Jump/0"},
        {R"({ "keyMap": { "hyper": ["gamepad a"] } })", "config/input.json:/keyMap/hyper"},
        {R"({ "keyMap": { "c": ["gamepad q"] } })", "config/input.json:/keyMap/c/0"},
        {R"({ "help": [ { "input": "Fly", "label": "Fly" } ] })", "config/input.json:/help/0/input"},
        {R"({ "help": [ { "text": "Fly" } ] })", "config/input.json:/help/0/text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            InputConfig::FromJson(Json::parse(c.json), "config/input.json");
            // Reached only if the faulty text was accepted. It marks the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(InputMapping, AMalformedFileIsLoggedAndTheDefaultControlsStay) {
    SetLogToStderr(false);
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("mm-input-test-" + std::to_string(::getpid()));
    fs::create_directories(root / "config");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the subsystem reads it.
    std::ofstream(root / "config" / "input.json") << R"({ "buttons": { "Jump": ["spacebar"] } })";
    // The content root is shared by the whole process, so it is remembered here and put back
    // before the checks.
    const fs::path before = ContentRoot();
    SetContentRoot(root);
    LogCapture log;
    Engine engine;
    // Added without a mapping, unlike in the fixture, which makes the subsystem look for the file
    // under the content root.
    InputSubsystem* input = engine.AddSubsystem<InputSubsystem>();
    engine.RunFrames(1);
    SetContentRoot(before);
    fs::remove_all(root);
    EXPECT_TRUE(log.Contains("config/input.json:/buttons/Jump/0: unknown key \"spacebar\"")) << log.Count("input");
    // The whole mapping must equal the default; a half-read file may not leave Jump without a key.
    EXPECT_TRUE(input->state().config() == InputConfig::Default());
}

TEST(InputMapping, TheHelpTextListsKeysMouseAndGamepad) {
    const std::string help = ControlsHelpText(InputConfig::Default());
    for (const char* line :
         {"Walk forward / back: W / S, Up / Down, Gamepad dpad up / Gamepad dpad down, left stick\n",
          "Jump: Space, Gamepad A\n", "Attack / fire: F, Left ctrl, Gamepad X, Gamepad right shoulder\n",
          "Aim (shooting mode): mouse with the right mouse button held, right stick\n", "Crouch: C, Gamepad B\n",
          "Back / pause: Escape, Gamepad back, Gamepad start\n", "Stomp: X, Gamepad right trigger\n",
          "Ride / land the dragon: T, Gamepad left trigger\n", "Dragon: fire breath: F, Gamepad X\n",
          "Dragon: fire ball: G, Gamepad Y\n"})
        EXPECT_NE(help.find(line), std::string::npos) << line << "in\n" << help;
}

}  // namespace
}  // namespace mm::test

// The mouse on the UI: SDL mouse events, then a frame, press what lies on top under the pointer, through
// canvas scaling; click-through groups; the on-screen stick, touch button and look area under the mouse.
#include <SDL2/SDL.h>

#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchInput.h"
#include "platform/input/TouchJoystick.h"
#include "platform/input/TouchLookArea.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "tests/platform/ui/MouseEvents.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

class PointerTest : public UiFixture {
protected:
    PointerTest() {
        engine.AddSubsystem<InputSubsystem>(InputConfig::Default());
        input::SetScreenSize(1280, 720);
        recorder_ = engine.CreateObject("Recorder")->AddComponent<Recorder>();
    }
    ~PointerTest() override { input::SetScreenSize(1280, 720); }

    // The mouse as SDL reports it: window pixels from the top-left corner.
    static void Send(Uint32 type, int x, int y, int dx = 0, int dy = 0) { test::SendMouse(type, x, y, dx, dy); }
    // A click at a point given from the bottom-left (as the layout is written), a frame each way.
    void Click(float x, float y) {
        const int top = static_cast<int>(input::ScreenSize().y - y);
        Send(SDL_MOUSEMOTION, static_cast<int>(x), top);
        Send(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), top);
        engine.RunFrames(1);
        Send(SDL_MOUSEBUTTONUP, static_cast<int>(x), top);
        engine.RunFrames(1);
    }

public:
    /// A button whose click calls the recorder's operation.
    Button* BoundButton(GameObject* parent, const std::string& name, Rect r, const std::string& op = "Hit") {
        Button* b = MakeButton(parent, name, r);
        b->onClick.bindings.push_back(Bind(recorder_, op));
        return b;
    }

protected:
    Recorder* recorder_;
};

TEST_F(PointerTest, AMouseClickRunsTheButtonsBoundOperation) {
    Canvas* canvas = MakeCanvas("Canvas");
    BoundButton(canvas->gameObject(), "Play", {100, 100, 200, 100});
    Click(150, 150);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"Hit"}));
    Click(700, 500);  // beside it
    EXPECT_EQ(recorder_->calls.size(), 1u);
}

TEST_F(PointerTest, ThePressAndTheReleaseMustBeOnTheSameButton) {
    Canvas* canvas = MakeCanvas("Canvas");
    BoundButton(canvas->gameObject(), "Play", {100, 100, 200, 100});
    Send(SDL_MOUSEBUTTONDOWN, 150, 720 - 150);
    engine.RunFrames(1);
    Send(SDL_MOUSEMOTION, 900, 100, 750, -470);
    Send(SDL_MOUSEBUTTONUP, 900, 100);
    engine.RunFrames(1);
    EXPECT_TRUE(recorder_->calls.empty());
    // A press and release between two frames is still a click.
    Send(SDL_MOUSEBUTTONDOWN, 150, 720 - 150);
    Send(SDL_MOUSEBUTTONUP, 150, 720 - 150);
    engine.RunFrames(2);
    EXPECT_EQ(recorder_->calls.size(), 1u);
}

TEST_F(PointerTest, TheTopmostElementTakesTheClick) {
    struct Case {
        const char* what;
        std::function<void(PointerTest&, GameObject* top)> cover;  // what lies over the Back button
        const char* expected;
    };
    const Case cases[] = {
        {"a button on a higher canvas",
         [](PointerTest& t, GameObject* top) {
             t.BoundButton(top, "Buy", {0, 0, 400, 400}, "TakeInt");
         },
         "int 0"},
        {"a panel in front blocks",
         [](PointerTest& t, GameObject* top) {
             t.MakeRect(top, "Panel", {0, 0, 400, 400})->gameObject()->AddComponent<Image>();
         },
         nullptr},
        {"a panel that takes no raycasts",
         [](PointerTest& t, GameObject* top) {
             t.MakeRect(top, "Panel", {0, 0, 400, 400})->gameObject()->AddComponent<Image>()->raycastTarget = false;
         },
         "Hit"},
        {"an invisible click-through group",
         [](PointerTest& t, GameObject* top) {
             GameObject* panel = t.MakeRect(top, "Joystick", {0, 0, 400, 400})->gameObject();
             panel->AddComponent<Image>();
             t.BoundButton(panel, "Knob", {0, 0, 400, 400}, "TakeInt");
             auto* group = panel->AddComponent<CanvasGroup>();
             group->SetAlpha(0);
             group->blocksRaycasts = false;
         },
         "Hit"},
        {"an invisible group that still blocks",
         [](PointerTest& t, GameObject* top) {
             GameObject* panel = t.MakeRect(top, "Overlay", {0, 0, 400, 400})->gameObject();
             panel->AddComponent<Image>();
             panel->AddComponent<CanvasGroup>()->SetAlpha(0);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_->calls.clear();
        Canvas* base = MakeCanvas("Base", 0);
        Canvas* top = MakeCanvas("Top", 5);
        BoundButton(base->gameObject(), "Back", {100, 100, 200, 100});
        c.cover(*this, top->gameObject());
        Click(150, 150);
        if (c.expected)
            EXPECT_EQ(recorder_->calls, (std::vector<std::string>{c.expected}));
        else
            EXPECT_TRUE(recorder_->calls.empty());
        engine.DestroyImmediate(base->gameObject());
        engine.DestroyImmediate(top->gameObject());
    }
}

TEST_F(PointerTest, ClicksFollowTheCanvasScaleOnABiggerScreen) {
    input::SetScreenSize(2560, 1440);  // twice the 1280 x 720 reference: everything is twice as big
    Canvas* canvas = MakeCanvas("Canvas");
    BoundButton(canvas->gameObject(), "Play", {100, 100, 200, 100});
    Click(250, 250);  // outside the unscaled rectangle's top, inside the scaled one
    EXPECT_EQ(recorder_->calls.size(), 1u);
    Click(150, 150);  // inside the unscaled rectangle only
    EXPECT_EQ(recorder_->calls.size(), 1u);
}

TEST_F(PointerTest, TheMouseDragsTheOnScreenStick) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect(canvas->gameObject(), "Joystick", {100, 100, 200, 200});
    rt->gameObject()->AddComponent<Image>();
    auto* stick = rt->gameObject()->AddComponent<TouchJoystick>();
    RectTransform* knob = MakeRect(rt->gameObject(), "Knob", {0, 0, 50, 50});
    stick->handle = knob;

    Send(SDL_MOUSEBUTTONDOWN, 200, 720 - 200);  // the middle: at rest
    engine.RunFrames(1);
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);
    Send(SDL_MOUSEMOTION, 250, 720 - 200, 50, 0);  // half way to the right rim
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(knob->anchoredPosition, Vector2(50, 0));
    Send(SDL_MOUSEMOTION, 200, 720, -50, 200);  // beyond the bottom rim, at the screen's edge: full deflection
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);
    Send(SDL_MOUSEBUTTONUP, 200, 720);
    engine.RunFrames(1);
    EXPECT_EQ(TouchInput::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(stick->value(), Vector2());
    EXPECT_EQ(knob->anchoredPosition, Vector2());
}

TEST_F(PointerTest, TheMouseHoldsAnOnScreenButton) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect(canvas->gameObject(), "Punch", {1100, 50, 120, 120});
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<TouchButton>()->buttonName = "FireBullets";
    Send(SDL_MOUSEBUTTONDOWN, 1150, 720 - 100);
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("FireBullets"));
    engine.RunFrames(3);
    EXPECT_TRUE(TouchInput::GetButton("FireBullets"));
    Send(SDL_MOUSEBUTTONUP, 600, 300);  // let go anywhere
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonUp("FireBullets"));
}

TEST_F(PointerTest, DraggingTheLookAreaGivesPerFrameDeltas) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect(canvas->gameObject(), "touchPannal", {640, 0, 640, 720});
    rt->gameObject()->AddComponent<Image>()->color.a = 0;
    auto* area = rt->gameObject()->AddComponent<TouchLookArea>();
    Send(SDL_MOUSEBUTTONDOWN, 900, 300);
    engine.RunFrames(1);
    EXPECT_TRUE(area->dragging());
    EXPECT_EQ(TouchInput::GetAxis("Mouse X"), 0.0f);
    Send(SDL_MOUSEMOTION, 930, 290, 30, -10);
    Send(SDL_MOUSEMOTION, 950, 280, 20, -10);
    engine.RunFrames(1);
    EXPECT_NEAR(TouchInput::GetAxis("Mouse X"), 5.0f, 1e-4f);  // 50 pixels right in this frame
    EXPECT_NEAR(TouchInput::GetAxis("Mouse Y"), 2.0f, 1e-4f);  // 20 pixels up
    engine.RunFrames(1);
    EXPECT_EQ(TouchInput::GetAxis("Mouse X"), 0.0f);  // held still
    Send(SDL_MOUSEBUTTONUP, 950, 280);
    engine.RunFrames(1);
    EXPECT_FALSE(area->dragging());
}

}  // namespace
}  // namespace mm::test

namespace mm::test {
namespace {

// The drop-down list opens over the controls below it, takes the click there, and closes on a choice.
TEST_F(PointerTest, ADropdownOpensItsListOverTheCanvasAndAClickedOptionIsChosen) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect(canvas->gameObject(), "Choice", {100, 500, 300, 50});
    rt->gameObject()->AddComponent<Image>();
    auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
    dropdown->options = {"Day", "Dusk", "Night"};
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    BoundButton(canvas->gameObject(), "Below", {100, 380, 300, 50});  // under the open list's third row

    Click(250, 525);
    ASSERT_TRUE(dropdown->expanded());
    ASSERT_EQ(dropdown->list()->transform()->childCount(), 3);
    Click(250, 400);  // the third row: 500 - 2.5 rows of 40
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_TRUE(recorder_->calls.empty()) << "the list took the click, not the button under it";
    engine.RunFrames(1);
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(engine.Find("Canvas/Dropdown List"), nullptr);

    Click(250, 400);  // closed: the button is reachable again
    EXPECT_EQ(recorder_->calls.size(), 1u);
    Click(250, 525);
    Click(250, 525);  // a second press on the control closes the list without a choice
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(changes.size(), 1u);

    dropdown->interactable = false;
    Click(250, 525);
    EXPECT_FALSE(dropdown->expanded());
}

}  // namespace
}  // namespace mm::test

// Scroll views under the mouse: a drag that starts on a button scrolls instead of clicking, the ends
// clamp or stretch and spring back, a flick glides on, the wheel turns the list, and what is scrolled
// out of the viewport takes no clicks.
#include <SDL2/SDL.h>

#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/MouseEvents.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

// A sideways list on a 1280 x 720 screen (one pixel per canvas unit): a 400 x 200 view at (100, 100)
// onto a 1000 x 200 strip of five 180-wide buttons, 200 apart from x = 10, so 600 units are hidden.
class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        engine.AddSubsystem<InputSubsystem>(InputConfig::Default());
        input::SetScreenSize(1280, 720);
        canvas_ = MakeCanvas("Canvas");
        RectTransform* view = MakeRect(canvas_->gameObject(), "List", {100, 100, 400, 200});
        view->gameObject()->AddComponent<Image>();
        list = view->gameObject()->AddComponent<ScrollRect>();
        list->vertical = false;
        content = MakeRect(view->gameObject(), "Content", {0, 0, 1000, 200});
        list->content = content;
        for (int i = 0; i < 5; ++i) {
            const std::string name = "Level" + std::to_string(i + 1);
            Button* b = MakeButton(content->gameObject(), name, {10.0f + 200.0f * static_cast<float>(i), 10, 180, 180});
            b->onClick.AddListener([this, name] { clicks.push_back(name); });
        }
    }
    ~ScrollRectTest() override { input::SetScreenSize(1280, 720); }

    // The mouse as SDL reports it (rows from the top); each call is one frame. Points are given from
    // the bottom-left, as the layout is written.
    static void Send(Uint32 type, float x, float y) {
        test::SendMouse(type, static_cast<int>(x), static_cast<int>(720 - y));
    }
    void Press(float x, float y) {
        Send(SDL_MOUSEMOTION, x, y);
        Send(SDL_MOUSEBUTTONDOWN, x, y);
        engine.RunFrames(1);
    }
    void MoveTo(float x, float y) {
        Send(SDL_MOUSEMOTION, x, y);
        engine.RunFrames(1);
    }
    void Release(float x, float y) {
        Send(SDL_MOUSEMOTION, x, y);
        Send(SDL_MOUSEBUTTONUP, x, y);
        engine.RunFrames(1);
    }
    void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
    }
    UiPointer& pointer() { return InputSubsystem::Current()->pointer(); }
    float ContentX() const { return content->anchoredPosition.x; }

    Canvas* canvas_ = nullptr;
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsTheListAndClicksNothing) {
    list->inertia = false;
    Press(350, 200);   // on Level2, at 310..490 on the screen
    MoveTo(345, 200);  // within the drag threshold: still a press
    EXPECT_EQ(ContentX(), 0);
    EXPECT_EQ(pointer().held(), content->transform()->GetChild(1)->gameObject());
    MoveTo(250, 200);
    EXPECT_EQ(ContentX(), -100) << "the strip follows the pointer from where it went down";
    EXPECT_EQ(pointer().held(), nullptr) << "the button under the press is let go";
    EXPECT_EQ(pointer().dragged(), list->gameObject());
    MoveTo(200, 200);
    EXPECT_EQ(ContentX(), -150);
    Release(200, 200);
    EXPECT_TRUE(clicks.empty()) << "a drag is no click";
    EXPECT_FALSE(list->dragging());
    engine.RunFrames(30);
    EXPECT_EQ(ContentX(), -150) << "no inertia: it stays where it was let go";

    // A press that wobbles less than the threshold is still a click, on what is under it now.
    Press(250, 200);  // Level2 now spans 160..340
    MoveTo(254, 203);
    Release(254, 203);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Level2"}));
    EXPECT_EQ(ContentX(), -150);
}

TEST_F(ScrollRectTest, TheEndsClampOrGiveWayAndSpringBack) {
    struct Case {
        const char* what;
        MovementType type;
        float start;       // content x before the drag
        float dragBy;      // pointer movement to the right
        float whileHeld;   // content x while still held there
        float afterwards;  // content x a second after letting go
    };
    // Elastic: a pull o past an end, in the 400-wide view, shows as (1 - 1 / (0.55 o / 400 + 1)) * 400.
    const Case cases[] = {
        {"clamped at the start", MovementType::Clamped, 0, 150, 0, 0},
        {"clamped at the end", MovementType::Clamped, -500, -300, -600, -600},
        {"elastic past the start", MovementType::Elastic, 0, 150, 68.39f, 0},
        {"elastic past the end", MovementType::Elastic, -500, -300, -600 - 86.27f, -600},
        {"elastic inside the ends", MovementType::Elastic, 0, -250, -250, -250},
        {"unrestricted", MovementType::Unrestricted, 0, 150, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->movementType = c.type;
        list->inertia = false;
        content->anchoredPosition = {c.start, 0};
        Press(450, 200);  // on a button either way
        MoveTo(450 + c.dragBy / 2, 200);
        MoveTo(450 + c.dragBy, 200);
        EXPECT_NEAR(ContentX(), c.whileHeld, 0.05f);
        Release(450 + c.dragBy, 200);
        engine.RunSeconds(1);
        EXPECT_NEAR(ContentX(), c.afterwards, 0.05f);
        EXPECT_EQ(list->velocity(), Vector2::zero()) << "at rest";
        EXPECT_EQ(content->anchoredPosition.y, 0) << "a sideways list never moves up or down";
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollRectTest, AFlickGlidesOnSlowingDownAndAPressHoldsIt) {
    Press(400, 200);
    for (int i = 1; i <= 5; ++i) MoveTo(400 - 20.0f * static_cast<float>(i), 200);
    Release(300, 200);
    const float letGo = ContentX();
    const float speed = -list->velocity().x;
    EXPECT_GT(speed, 300) << "the drag's speed carries on (it moved 1200 units a second)";
    engine.RunFrames(1);
    const float firstStep = letGo - ContentX();
    engine.RunFrames(30);
    const float before = ContentX();
    engine.RunFrames(1);
    const float laterStep = before - ContentX();
    EXPECT_GT(firstStep, 0) << "it goes on the way it was flicked";
    EXPECT_GT(laterStep, 0);
    EXPECT_LT(laterStep, firstStep) << "and slows down";
    EXPECT_LT(-list->velocity().x, speed);

    Press(250, 200);  // a finger on the gliding list stops it
    EXPECT_EQ(list->velocity(), Vector2::zero());
    const float held = ContentX();
    engine.RunFrames(10);
    EXPECT_EQ(ContentX(), held);
    Release(250, 200);
    engine.RunSeconds(10);
    EXPECT_EQ(list->velocity(), Vector2::zero()) << "gliding ends";
    EXPECT_GE(ContentX(), -600);
    EXPECT_LE(ContentX(), 0);
}

TEST_F(ScrollRectTest, TheWheelTurnsTheListUnderThePointerAndStopsAtTheEnds) {
    struct Case {
        const char* what;
        bool horizontal, vertical;
        Vector2 steps;  // wheel steps, y away from the player
        Vector2 moved;  // content movement
    };
    const Case cases[] = {
        {"towards the player: on along a sideways list", true, false, {0, -2}, {-100, 0}},
        {"away at the start: clamped", true, false, {0, 1}, {0, 0}},
        {"far towards the player: clamped at the end", true, false, {0, -30}, {-600, 0}},
        {"tilting right along a sideways list", true, false, {1, 0}, {-50, 0}},
        {"a list that scrolls both ways: down the list", true, true, {0, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->horizontal = c.horizontal;
        list->vertical = c.vertical;
        content->anchoredPosition = {0, 0};
        EXPECT_TRUE(pointer().Scroll({300, 200}, {1280, 720}, c.steps));
        EXPECT_NEAR(content->anchoredPosition.x, c.moved.x, 1e-3f);
        EXPECT_NEAR(content->anchoredPosition.y, c.moved.y, 1e-3f);
    }
    // Down a tall list: the content moves up to show what lies below.
    list->vertical = true;
    content->sizeDelta = {1000, 500};
    content->anchoredPosition = {0, -300};  // showing its top
    EXPECT_TRUE(pointer().Scroll({300, 200}, {1280, 720}, {0, -1}));
    EXPECT_EQ(content->anchoredPosition, Vector2(0, -250));
    EXPECT_FALSE(pointer().Scroll({700, 200}, {1280, 720}, {0, -1})) << "beside the list";
    EXPECT_EQ(content->anchoredPosition, Vector2(0, -250));
}

TEST_F(ScrollRectTest, WhatIsScrolledOutOfTheViewportTakesNoClicks) {
    // Behind the list, beside it on the canvas: clicks that miss the clipped buttons land here.
    Button* behind = MakeButton(canvas_->gameObject(), "Behind", {500, 100, 300, 200});
    behind->transform()->SetSiblingIndex(0);  // drawn first, under the list's buttons
    behind->onClick.AddListener([this] { clicks.push_back("Behind"); });

    Click(600, 200);  // Level3 lies at 510..690, outside the 100..500 view
    Click(450, 200);  // Level3 is not there; Level2 (310..490) is
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind", "Level2"}));

    clicks.clear();
    list->SetHorizontalNormalizedPosition(0.5f);  // 300 units along
    EXPECT_EQ(ContentX(), -300);
    Click(150, 200);  // Level1 (-190..-10) is gone, Level2 now spans 10..190
    Click(300, 200);  // Level3 spans 210..390
    Click(50, 200);   // on Level2 too, but outside the view, which starts at 100
    EXPECT_EQ(clicks, (std::vector<std::string>{"Level2", "Level3"}));
    EXPECT_EQ(ScrollRect::ClipRectOf(content->gameObject(), {1280, 720}), (Rect{100, 100, 400, 200}));
    EXPECT_EQ(ScrollRect::ClipRectOf(list->gameObject(), {1280, 720}), std::nullopt) << "not by its own view";
}

TEST_F(ScrollRectTest, AViewportChildClipsAndNestedViewsCutEachOther) {
    // The list's view is a narrower child; a second list on a button is cut by both views.
    RectTransform* viewport = MakeRect(list->gameObject(), "Viewport", {50, 0, 300, 200});
    list->viewport = viewport;
    content->transform()->SetParent(viewport->transform(), false);
    GameObject* level1 = content->transform()->GetChild(0)->gameObject();
    auto* inner = level1->AddComponent<ScrollRect>();  // its own rectangle is its view
    RectTransform* innerContent = MakeRect(level1, "Stars", {0, 0, 400, 40});
    inner->content = innerContent;
    EXPECT_EQ(ScrollRect::ClipRectOf(content->gameObject(), {1280, 720}), (Rect{150, 100, 300, 200}));
    content->anchoredPosition.x = -100;  // Level1 now at 60..240 on the screen
    EXPECT_EQ(ScrollRect::ClipRectOf(innerContent->gameObject(), {1280, 720}), (Rect{150, 110, 90, 180}));
    // On a screen twice the size, the clip is in the bigger screen's pixels.
    EXPECT_EQ(ScrollRect::ClipRectOf(content->gameObject(), {2560, 1440}), (Rect{300, 200, 600, 400}));

    // Positions read from the content's place, now in the narrower view: 700 units hidden.
    list->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(ContentX(), -700);
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), 1);
    content->anchoredPosition.x = -175;
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0) << "content that fits sits at its pivot's side";
    list->content = nullptr;
    list->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), 0.7f) << "without content, the value set";
}

}  // namespace
}  // namespace mm::test

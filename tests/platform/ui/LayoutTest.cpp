// Rectangles on screen and what a pointer at a point reaches.
#include "platform/input/InputSubsystem.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

using LayoutTest = UiFixture;

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST_F(LayoutTest, WorldRectFollowsAnchorsThroughTheParentChainAtEveryScreenSize) {
    // Canvas / Panel (stretched, 10-unit margin) / Group (no rectangle) / Close (100x50 in the
    // top-right corner, 5 units in) — the layout of a dialog's close button.
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panelGo = GameObject::Create("Panel");
    panelGo->transform()->SetParent(canvas->transform(), false);
    auto* panel = panelGo->AddComponent<RectTransform>();
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {-20, -20};
    GameObject* group = GameObject::Create("Group");
    group->transform()->SetParent(panelGo->transform(), false);
    GameObject* closeGo = GameObject::Create("Close");
    closeGo->transform()->SetParent(group->transform(), false);
    auto* close = closeGo->AddComponent<RectTransform>();
    close->anchorMin = close->anchorMax = {1, 1};
    close->pivot = {1, 1};
    close->anchoredPosition = {-5, -5};
    close->sizeDelta = {100, 50};

    struct Case {
        Vector2 screen;
        Rect panel, close;
    };
    const Case cases[] = {
        {{1280, 720}, {10, 10, 1260, 700}, {1165, 655, 100, 50}},
        {{2560, 1440}, {20, 20, 2520, 1400}, {2330, 1310, 200, 100}},  // twice the height: twice the size
        {{1920, 720}, {10, 10, 1900, 700}, {1805, 655, 100, 50}},      // wider: more room at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        ExpectRect(panel->GetWorldRect(c.screen), c.panel);
        ExpectRect(close->GetWorldRect(c.screen), c.close);
    }

    canvas->matchWidthOrHeight = 0;  // match the width instead: a 1920-wide screen scales by 1.5
    ExpectRect(close->GetWorldRect({1920, 720}), {1920 - 15 - 7.5f - 150, 720 - 15 - 7.5f - 75, 150, 75});
}

TEST_F(LayoutTest, FindButtonAtPicksWhatIsDrawnOnTop) {
    const Vector2 screen{1280, 720};
    const Vector2 middle{640, 360};
    // The front canvas is created first but sorts later, so it is drawn over the back one.
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* back = MakeCanvas("Back", 0);
    Button* backButton = MakeButton(back->gameObject(), "Play", {540, 310, 200, 100});
    Button* lower = MakeButton(front->gameObject(), "Lower", {600, 340, 100, 50});
    Button* upper = MakeButton(front->gameObject(), "Upper", {620, 350, 100, 50});

    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), upper);           // later sibling wins
    EXPECT_EQ(UiEvents::FindButtonAt({605, 345}, screen), lower);       // only the lower one there
    EXPECT_EQ(UiEvents::FindButtonAt({550, 320}, screen), backButton);  // only the back canvas there
    EXPECT_EQ(UiEvents::FindButtonAt({10, 10}, screen), nullptr);
    EXPECT_EQ(UiEvents::FindButtonAt(middle * 2, screen * 2), upper);  // the same on a larger screen

    // A caption over the button is part of it: the hit goes up to the button.
    MakeRect(upper->gameObject(), "Label", {0, 0, 100, 50})->gameObject()->AddComponent<Text>();
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), upper);

    upper->gameObject()->SetActive(false);
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), lower);

    // A panel in front blocks what is behind it, unless it takes no hits.
    Image* veil = MakeRect(front->gameObject(), "Veil", {0, 0, 1280, 720})->gameObject()->AddComponent<Image>();
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), nullptr);
    veil->raycastTarget = false;
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), lower);

    // A group that lets hits pass makes its whole canvas transparent to the pointer.
    front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), backButton);

    // A world-space canvas takes no screen clicks; a non-interactable button still takes the hit.
    back->renderMode = RenderMode::WorldSpace;
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), nullptr);
    back->renderMode = RenderMode::ScreenSpaceOverlay;
    backButton->interactable = false;
    EXPECT_EQ(UiEvents::FindButtonAt(middle, screen), backButton);
}

TEST_F(LayoutTest, DrawOrderGoesBySortingOrderThenHierarchy) {
    Canvas* top = MakeCanvas("Top", 2);
    Canvas* base = MakeCanvas("Base", 0);
    auto* a = MakeButton(top->gameObject(), "A", {0, 0, 10, 10})->GetComponent<Image>();
    auto* b = MakeButton(base->gameObject(), "B", {0, 0, 10, 10})->GetComponent<Image>();
    auto* c = MakeButton(base->gameObject(), "C", {0, 0, 10, 10})->GetComponent<Image>();
    c->SetEnabled(false);
    EXPECT_EQ(UiEvents::GraphicsInDrawOrder(), (std::vector<Graphic*>{b, a}));
}

TEST_F(LayoutTest, PointerClicksOnlyWhenReleasedOverTheSameButton) {
    const Vector2 screen{1280, 720};
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas->gameObject(), "Play", {100, 100, 200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    UiPointer pointer;
    pointer.Down({150, 150}, screen);
    EXPECT_EQ(pointer.held(), button->gameObject());
    EXPECT_FALSE(pointer.Up({900, 600}, screen));  // dragged off before letting go
    pointer.Down({150, 150}, screen);
    EXPECT_TRUE(pointer.Up({250, 180}, screen));
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutTest, PointerHoldsAnOnScreenTouchButton) {
    engine.AddSubsystem<InputSubsystem>();
    const Vector2 screen{1280, 720};
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* jump = MakeRect(canvas->gameObject(), "Jump", {1100, 50, 120, 120});
    jump->gameObject()->AddComponent<Image>();
    jump->gameObject()->AddComponent<TouchButton>()->buttonName = "Jump";

    UiPointer pointer;
    pointer.Down({1150, 100}, screen);
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Jump"));
    engine.RunFrames(1);
    EXPECT_FALSE(TouchInput::GetButtonDown("Jump"));
    EXPECT_TRUE(TouchInput::GetButton("Jump"));
    pointer.Up({1150, 100}, screen);
    engine.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonUp("Jump"));
    EXPECT_FALSE(TouchInput::GetButton("Jump"));
}

}  // namespace
}  // namespace mm::test

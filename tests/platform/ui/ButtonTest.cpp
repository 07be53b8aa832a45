// Button presses: which states let a press through, and the order and lifetime of listeners.
#include <functional>
#include <stdexcept>

#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

using ButtonTest = UiFixture;

// Canvas / Panel / Inner / Button, with a canvas group on Panel and one on Inner for the cases to set.
struct PressRig {
    // Kept for the end of the case, where it is handed to DestroyImmediate; the other members hang
    // below it.
    GameObject* canvas;
    CanvasGroup* outer;
    CanvasGroup* inner;
    Button* button;
};

// A press has to be judged the same way three times: by IsClickable, by the result of Press, and
// by how often the listener ran. A Press that returns false but still raises onClick would pass
// the second check and fail the third.
TEST_F(ButtonTest, PressFiresOnlyWhenTheButtonAndEveryGoverningGroupAllowIt) {
    struct Case {
        const char* name;
        std::function<void(PressRig&)> setup;
        bool fires;
    };
    const Case cases[] = {
        {"plain", [](PressRig&) {}, true},
        {"button object inactive", [](PressRig& r) { r.button->gameObject()->SetActive(false); }, false},
        {"parent inactive", [](PressRig& r) { r.inner->gameObject()->SetActive(false); }, false},
        {"button disabled", [](PressRig& r) { r.button->SetEnabled(false); }, false},
        {"not interactable", [](PressRig& r) { r.button->interactable = false; }, false},
        {"outer group not interactable", [](PressRig& r) { r.outer->interactable = false; }, false},
        {"outer group lets hits through", [](PressRig& r) { r.outer->blocksRaycasts = false; }, false},
        {"outer group off, inner ignores parents",
         [](PressRig& r) {
             // Outer refuses in both ways at once. Because Inner ignores its parents, the walk up
             // from the button must end at Inner, whose untouched settings allow the press.
             r.outer->interactable = false;
             r.outer->blocksRaycasts = false;
             r.inner->ignoreParentGroups = true;
         },
         true},
        {"inner ignores parents but is not interactable",
         [](PressRig& r) {
             // Ignoring parents cuts off the groups above Inner, not Inner's own flags, so the
             // press is still refused.
             r.inner->ignoreParentGroups = true;
             r.inner->interactable = false;
         },
         false},
        {"a disabled group has no say",
         [](PressRig& r) {
             // The flag alone would refuse the press, as an earlier case shows; disabling the
             // component takes the group out of the decision altogether.
             r.outer->interactable = false;
             r.outer->SetEnabled(false);
         },
         true},
        {"transparent group still lets it through", [](PressRig& r) { r.outer->SetAlpha(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* panel = MakeRect(canvas->gameObject(), "Panel", {0, 0, 400, 400});
        RectTransform* inner = MakeRect(panel->gameObject(), "Inner", {0, 0, 200, 200});
        // The members are filled in declaration order, so this list must follow the struct. The
        // button goes under Inner, which puts both groups among its ancestors.
        PressRig rig{canvas->gameObject(), panel->gameObject()->AddComponent<CanvasGroup>(),
                     inner->gameObject()->AddComponent<CanvasGroup>(),
                     MakeButton(inner->gameObject(), "Button", {0, 0, 100, 50})};
        int clicks = 0;
        // The listener holds a reference to this iteration's counter, so the button must not be
        // pressed once the iteration is over.
        rig.button->onClick.AddListener([&] { ++clicks; });
        c.setup(rig);

        EXPECT_EQ(rig.button->IsClickable(), c.fires);
        EXPECT_EQ(rig.button->Press(), c.fires);
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
        // Each case gets a new tree, so no flag set by one setup can leak into the next.
        engine.DestroyImmediate(rig.canvas);
    }
}

TEST_F(ButtonTest, NonBlockingGroupKeepsTheButtonInteractableButNotClickable) {
    // The joystick is hidden by alpha 0 and no hits; a group that only lets hits pass must not grey
    // out what it holds (IsInteractable drives the disabled tint).
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas->gameObject(), "Button", {0, 0, 100, 50});
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // Only the hit flag is cleared here: Press is refused while the button still counts as
    // interactable and keeps its normal colour.
    group->blocksRaycasts = false;
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(button->StateColor(), button->colors.normalColor);
    EXPECT_FALSE(button->Press());
    // The second flag is the one that changes the colour, so the same group now turns the button
    // to its disabled tint.
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->StateColor(), button->colors.disabledColor);
}

TEST_F(ButtonTest, DesignTimeBindingsRunFirstAndSurviveRemoveAllListeners) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas->gameObject(), "Button", {0, 0, 100, 50});
    auto* recorder = engine.CreateObject("Receiver")->AddComponent<Recorder>();
    // The binding goes straight into the bindings list, not through AddListener. That is why
    // RemoveAllListeners leaves it in place and listenerCount reads 0 at the end although "Hit"
    // still runs.
    button->onClick.bindings.push_back(Bind(recorder, "Hit"));
    // Binding and listeners write to the same vector, so its contents give the order across both
    // kinds. The returned id is what RemoveListener needs later.
    const int first = button->onClick.AddListener([&] { recorder->calls.push_back("listener 1"); });
    button->onClick.AddListener([&] { recorder->calls.push_back("listener 2"); });

    ASSERT_TRUE(button->Press());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit", "listener 1", "listener 2"}));

    recorder->calls.clear();
    button->onClick.RemoveListener(first);
    button->Press();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit", "listener 2"}));

    recorder->calls.clear();
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(ButtonTest, AThrowingListenerIsLoggedAndTheNextOneStillRuns) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas->gameObject(), "Button", {0, 0, 100, 50});
    bool secondRan = false;
    button->onClick.AddListener([] { throw MissingReference("reference is not set"); });
    button->onClick.AddListener([&] { secondRan = true; });
    // The capture has to exist before the press, or the error would be logged unseen.
    LogCapture log;
    // A failing listener does not turn the press into a refused one: true means the press went
    // through.
    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "reference is not set"));
    // The log must also name the object by its path, so that the faulty button can be found in a
    // scene.
    EXPECT_TRUE(log.Contains("Canvas/Button"));
}

TEST_F(ButtonTest, ListenersMayRemoveThemselvesWhileTheEventRuns) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas->gameObject(), "Button", {0, 0, 100, 50});
    int calls = 0;
    int id = 0;
    // The lambda captures id by reference because the id is known only after AddListener returns.
    // Captured by value it would stay 0, and the listener would try to remove the wrong entry.
    id = button->onClick.AddListener([&] {
        ++calls;
        // This changes the listener list while Press is still running it, so the event must cope
        // with losing the entry it is executing.
        button->onClick.RemoveListener(id);
    });
    button->Press();
    button->Press();
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, PressIsANamedOperationForScriptsAndBindings) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas->gameObject(), "Button", {0, 0, 100, 50});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The operation is found by its name as a string, so renaming it breaks callers without a
    // compile error. The button is the canvas's first child.
    canvas->gameObject()->transform()->GetChild(0)->gameObject()->SendMessage("Press");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mm::test

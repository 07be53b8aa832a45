// Keys of on-screen buttons: a key presses its button only when a finger on the button could, once per
// press, and follows the player's rebinding.
#include "platform/input/Bindings.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/KeyButton.h"
#include "platform/input/SdlDevices.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

class KeyButtonTest : public UiFixture {
public:  // the cases' lambdas reach in through a reference
    using UiFixture::engine;
    KeyButtonTest() {
        input_ = engine.AddSubsystem<InputSubsystem>(InputConfig::Default());
        input::SetScreenSize(1280, 720);
        recorder_ = engine.CreateObject("Recorder")->AddComponent<Recorder>();
        MakeGun();
    }

    // The canvas with the Gun button on the G key (pad Y).
    void MakeGun() {
        canvas_ = MakeCanvas("Canvas");
        gun_ = Keyed(canvas_->gameObject(), "Gun", {1000, 200, 100, 100}, "Gun");
        engine.RunFrames(1);
    }

    Button* Keyed(GameObject* parent, const std::string& name, Rect r, const std::string& key) {
        Button* b = MakeButton(parent, name, r);
        b->onClick.bindings.push_back(Bind(recorder_, "Hit"));
        b->gameObject()->AddComponent<KeyButton>()->buttonName = key;
        return b;
    }

    // The key held for a few frames, then let go.
    void Tap(KeyCode key) {
        input_->state().SetKey(key, true);
        engine.RunFrames(3);
        input_->state().SetKey(key, false);
        engine.RunFrames(1);
    }

    InputSubsystem* input_;
    Recorder* recorder_;
    Canvas* canvas_;
    Button* gun_;
};

TEST_F(KeyButtonTest, EachPressOfTheKeyOrPadButtonClicksOnce) {
    Tap(KeyCode::G);
    EXPECT_EQ(recorder_->calls.size(), 1u) << "held for three frames, clicked once";
    Tap(*KeyFromName("gamepad y"));
    EXPECT_EQ(recorder_->calls.size(), 2u);
    Tap(KeyCode::H);
    EXPECT_EQ(recorder_->calls.size(), 2u) << "another key";
}

TEST_F(KeyButtonTest, TheKeyDoesNothingWhereAFingerCouldNotPressTheButton) {
    struct Case {
        const char* what;
        std::function<void(KeyButtonTest&)> block;
    };
    const Case cases[] = {
        {"hidden", [](KeyButtonTest& t) { t.gun_->gameObject()->SetActive(false); }},
        {"not interactable (a cooldown)", [](KeyButtonTest& t) { t.gun_->interactable = false; }},
        {"under a group that is not interactable",
         [](KeyButtonTest& t) { t.canvas_->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
        {"behind a panel (the pause menu)",
         [](KeyButtonTest& t) {
             GameObject* front = t.engine.CreateObject("Pause");
             front->AddComponent<Canvas>()->sortingOrder = 5;
             MakeRect(front, "Panel", {0, 0, 1280, 720})->gameObject()->AddComponent<Image>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.DestroyImmediate(canvas_->gameObject());
        MakeGun();
        c.block(*this);
        engine.RunFrames(1);
        Tap(KeyCode::G);
        EXPECT_TRUE(recorder_->calls.empty());
        if (GameObject* pause = engine.FindByPath("Pause", false)) engine.DestroyImmediate(pause);
    }
    // With nothing in the way, the same button takes the key.
    engine.DestroyImmediate(canvas_->gameObject());
    MakeGun();
    Tap(KeyCode::G);
    EXPECT_EQ(recorder_->calls.size(), 1u);
}

// The dragon's Ride button shows the Land button, both on one key: one press rides, the next lands.
class ShowsOther : public Behaviour {
public:
    Ref<GameObject> other;
    void Show() {
        gameObject()->SetActive(false);
        other->SetActive(true);
    }
    static void Describe(TypeInfo<ShowsOther>& t) { t.Op("Show", &ShowsOther::Show); }
};

TEST_F(KeyButtonTest, AButtonThatComesIntoViewWaitsForTheNextPress) {
    Types().Register<ShowsOther>("KeyButtonTestShowsOther");
    // Ride comes first, so the Land button's turn in the frame comes after Ride's click.
    Button* ride = MakeButton(canvas_->gameObject(), "Ride", {600, 100, 100, 100});
    Button* land = Keyed(canvas_->gameObject(), "Land", {1000, 500, 100, 100}, "Dragon");
    land->gameObject()->SetActive(false);
    ride->gameObject()->AddComponent<KeyButton>()->buttonName = "Dragon";
    auto* shows = ride->gameObject()->AddComponent<ShowsOther>();
    shows->other = land->gameObject();
    OpBinding b;
    b.target = ride->gameObject();
    b.component = "KeyButtonTestShowsOther";
    b.op = "Show";
    ride->onClick.bindings.push_back(b);
    engine.RunFrames(1);

    Tap(KeyCode::T);
    EXPECT_FALSE(ride->gameObject()->activeSelf());
    EXPECT_TRUE(land->gameObject()->activeSelf());
    EXPECT_TRUE(recorder_->calls.empty()) << "the press that rode did not land";
    Tap(KeyCode::T);
    EXPECT_EQ(recorder_->calls.size(), 1u);
}

TEST_F(KeyButtonTest, ARebindingMovesTheButtonToTheNewKey) {
    InputConfig config = input_->state().config();
    ASSERT_EQ(Rebind(config, *FindBindableAction("Gun"), BindingSlot::Keyboard, KeyCode::H), "");
    input_->state().Configure(config);
    Tap(KeyCode::G);
    EXPECT_TRUE(recorder_->calls.empty());
    Tap(KeyCode::H);
    EXPECT_EQ(recorder_->calls.size(), 1u);
}

}  // namespace
}  // namespace mm::test

// Sliders, toggles and drop-down lists: their value rules, and their events reaching bound operations
// with the value as the argument.
#include <cmath>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

using ControlsTest = UiFixture;

TEST_F(ControlsTest, SliderClampsAndRoundsEveryWayAValueArrives) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Whole numbers round to the nearest, so 3.4 gives 3 and 3.6 gives 4, and the result stays
    // inside the range: 12.7 in 0..10 ends at 10, not 13.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},     {0, 1, false, 7, 1}, {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},      {0, 10, true, 12.7f, 10}, {5, 2, false, 9, 5},  // a reversed range still bounds the value
    };
    // One slider serves all the cases, so the range and the rounding flag must be set before
    // SetValue; the value left by the previous case may lie outside the new range until then.
    auto* slider = engine.CreateObject("Slider")->AddComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
    // Narrowing the range later clamps what is read; a value written by content is clamped too.
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = false;
    slider->SetValue(8);
    slider->maxValue = 4;
    EXPECT_FLOAT_EQ(slider->value(), 4);
    // This takes the registered field's reader instead of SetValue, the second way in for a value.
    // -50 must come out as the minimum, 0.
    Types().Find("Slider")->FindField("value")->read(slider, Json(-50), ReadContext{});
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(ControlsTest, SliderNotifiesOnlyRealChangesAndMovesItsFill) {
    GameObject* go = engine.CreateObject("Loading");
    auto* slider = go->AddComponent<Slider>();
    RectTransform* fill = MakeRect(go, "Fill", {0, 0, 0, 0});
    // The fill has to be attached before the first SetValue for the slider to have something to
    // move.
    slider->fillRect = fill;
    auto* recorder = engine.CreateObject("Receiver")->AddComponent<Recorder>();
    // A binding and a listener both hang on the event, so the two ways of hearing a change are
    // held to the same rule: four SetValue calls, two notifications.
    slider->onValueChanged.bindings.push_back(Bind(recorder, "TakeFloat"));
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider->SetValue(0.25f);
    slider->SetValue(0.25f);  // same value: silent
    slider->SetValue(2);      // clamped to 1
    slider->SetValue(1);      // already 1: silent
    // Silent means only that nobody is told. The fill still has to follow, which the anchor checks
    // below confirm with 0.5.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1}));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"float 0.250000", "float 1.000000"}));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);

    // With this direction the fill hangs from the top: its upper anchor stays at 1 and the lower
    // one sits at 1 - 0.75 = 0.25.
    slider->direction = SliderDirection::TopToBottom;
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMin.y, 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax.y, 1);
}

TEST_F(ControlsTest, ImageFillAmountStaysInRangeWhateverContentSays) {
    auto* image = engine.CreateObject("Health")->AddComponent<Image>();
    image->SetFillAmount(0.4f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    image->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    // 1.5 arrives through the field reader, past SetFillAmount, and must be cut to 1 all the same.
    Types().Find("Image")->FindField("fillAmount")->read(image, Json(1.5), ReadContext{});
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

TEST_F(ControlsTest, DropdownCaptionFollowsTheSelectedOption) {
    GameObject* go = engine.CreateObject("Sequences");
    auto* caption = MakeRect(go, "Label", {0, 0, 100, 20})->gameObject()->AddComponent<Text>();
    auto* dropdown = go->AddComponent<Dropdown>();
    // The caption is attached before the options are added, so AddOptions itself can show the
    // first one.
    dropdown->captionText = caption;
    auto* recorder = engine.CreateObject("Receiver")->AddComponent<Recorder>();
    dropdown->onValueChanged.bindings.push_back(Bind(recorder, "TakeInt"));

    dropdown->AddOptions({"Easy", "Normal", "Hard"});
    EXPECT_EQ(caption->text, "Easy");
    dropdown->SetValue(2);
    EXPECT_EQ(caption->text, "Hard");
    dropdown->SetValue(9);  // clamps to the last option, which is already selected
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "Normal");
    // One call in all: the clamped SetValue(9) changes nothing, and the silent setter changes the
    // caption without raising the event.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"int 2"}));

    // Index 1 was selected and the new list has one entry, so the value reads as 0. The list is
    // assigned directly to the field, so the test asks for the caption to be brought up to date
    // itself.
    dropdown->options = {"Only"};
    EXPECT_EQ(dropdown->value(), 0);  // a shorter list clamps the selection
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text, "Only");
    // With no options left there is nothing to show, and the caption must become empty instead of
    // keeping "Only".
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text, "");
}

TEST_F(ControlsTest, TogglePressFlipsItAndShowsTheCheckMark) {
    GameObject* go = engine.CreateObject("Sound");
    auto* check = MakeRect(go, "Check", {0, 0, 10, 10})->gameObject()->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = check;
    auto* recorder = engine.CreateObject("Receiver")->AddComponent<Recorder>();
    toggle->onValueChanged.bindings.push_back(Bind(recorder, "TakeBool"));

    // The toggle starts off, so the first press turns it on, shows the check mark and sends the
    // one event the recorder should hear.
    EXPECT_TRUE(toggle->Press());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(true);  // unchanged: silent
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    // A refused press must neither flip the toggle nor raise the event, so the recorder's list
    // stays at a single entry.
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Press());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"bool true"}));
}

TEST_F(ControlsTest, ContentBindingsPassTheEventValueUnlessTheyFixTheirOwn) {
    // The receiver must exist before the deferred work runs, since the bindings look it up by
    // path.
    engine.CreateObject("Receiver")->AddComponent<Recorder>();
    auto* slider = engine.CreateObject("Volume")->AddComponent<Slider>();
    // The first binding has no "arg" and gets the slider's value. The second fixes 7, so it hears
    // 7 whatever the slider says, and can call an operation taking an int from a float event.
    const Json content = Json::parse(R"([
        { "target": "Receiver", "component": "UiTestRecorder", "op": "TakeFloat" },
        { "target": "Receiver", "component": "UiTestRecorder", "op": "TakeInt", "arg": 7 }
    ])");
    std::vector<std::function<void()>> deferred;
    ReadContext ctx;
    ctx.file = "scenes/Test.json";
    ctx.jsonPath = "/objects/1/components/0/onValueChanged";
    // Turns a reference into an object and throws when the path leads nowhere. The component half
    // stays null, because the binding names its component in its own key.
    ctx.resolve = [&](const Json& reference) -> std::pair<GameObject*, Component*> {
        GameObject* go = engine.FindByPath(reference.get<std::string>(), true);
        if (!go) throw ContentError("no object " + reference.dump());
        return {go, nullptr};
    };
    // Collects the work that Read puts off, so the test decides when it runs.
    ctx.defer = [&](std::function<void()> fn) { deferred.push_back(std::move(fn)); };
    FieldCodec<UiEvent<float>>::Read(slider->onValueChanged, content, ctx);
    // This must come after Read and before the event fires, or the bindings could still be without
    // their targets.
    for (auto& fn : deferred) fn();

    slider->SetValue(0.5f);
    auto* recorder = engine.Find("Receiver")->GetComponent<Recorder>();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"float 0.500000", "int 7"}));
    // Writing the event gives both bindings back, so saving loses neither of them.
    EXPECT_EQ(FieldCodec<UiEvent<float>>::Write(slider->onValueChanged, WriteContext{}).size(), 2u);
}

}  // namespace
}  // namespace mm::test

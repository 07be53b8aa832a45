/*
 * Keeps a selected index in step with its caption and builds the open list out of ordinary UI
 * objects on demand. A pointer press records the screen size and toggles the list; Show places it
 * under the root canvas and gives each row a Button whose listener calls SetValue and then Hide.
 * The reference in list_ is the only open or closed state, so expanded() follows the list object's
 * life.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mm {

int Dropdown::Clamped(int index) const {
    if (options.empty()) return 0;
    return Mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// The options vector is public and can shrink after a selection, so the stored index is clamped
// again on reading.
int Dropdown::value() const {
    return Clamped(value_);
}

// Compares clamped values: with three options and index 2 selected, asking for 9 lands on 2 again
// and raises nothing.
void Dropdown::SetValue(int index) {
    const int before = value();
    SetValueWithoutNotify(index);
    if (value() != before) onValueChanged.Invoke(this, value());
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) caption->text = options.empty() ? std::string() : options[value()];
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// Reflection binds value_ directly, so an index from content is brought into range here before the
// caption is written.
void Dropdown::Awake() {
    value_ = Clamped(value_);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::OnPointerDown(const PointerEventData& data) {
    // Stored before Show, which needs it to turn the control's pixel rectangle into canvas units.
    screenSize_ = data.screenSize;
    if (expanded())
        Hide();
    else
        Show();
}

namespace {

// A UI object under `parent` spanning a row of it: full width, `height` tall, `top` below its top edge.
GameObject* Row(Engine& engine, GameObject& parent, const std::string& name, float top, float height) {
    GameObject* go = engine.CreateObject(name, parent.scene());
    go->layer = parent.layer;
    go->transform()->SetParent(parent.transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors lie on the parent's top edge and span its width, so sizeDelta.x of 0 means full
    // width and sizeDelta.y is the whole height.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -top};
    rt->sizeDelta = {0, height};
    return go;
}

}  // namespace

void Dropdown::Show() {
    if (expanded() || !IsInteractable() || options.empty()) return;
    Canvas* canvas = Canvas::RootOf(gameObject());
    const RectTransform* self = gameObject()->GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Engine& engine = Engine::Current();
    // GetWorldRect answers in pixels while the list is laid out in canvas units, hence the
    // divisions by scale below.
    const float scale = canvas->ScaleFactor(screenSize_);
    const Rect at = self->GetWorldRect(screenSize_);

    // The list hangs below the control as the last child of the root canvas, so it is drawn over the rest
    // of the canvas and takes the clicks there.
    GameObject* list = engine.CreateObject("Dropdown List", gameObject()->scene());
    list->layer = gameObject()->layer;
    list->transform()->SetParent(canvas->transform(), false);
    auto* rt = list->AddComponent<RectTransform>();
    // Anchored to the canvas's lower-left corner with a top-left pivot, the list has its top edge
    // on the control's bottom edge. Three options at height 40 make it 120 tall, with the last row
    // starting 80 below the top.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {at.x / scale, at.y / scale};
    rt->sizeDelta = {at.width / scale, itemHeight * static_cast<float>(options.size())};
    list->AddComponent<Image>()->color = Color(0.15f, 0.18f, 0.22f, 0.96f);

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item =
            Row(engine, *list, "Item " + std::to_string(i), itemHeight * static_cast<float>(i), itemHeight);
        auto* background = item->AddComponent<Image>();
        background->color =
            static_cast<int>(i) == value() ? Color(0.35f, 0.55f, 0.8f, 1) : Color(0.93f, 0.94f, 0.95f, 1);
        const int index = static_cast<int>(i);
        // The index is captured by value per row. The Ref is tested first because a listener could
        // outlive the dropdown, and the raw this pointer would then dangle.
        item->AddComponent<Button>()->onClick.AddListener([this, index, self = Ref<Dropdown>(this)] {
            if (!self.Alive()) return;
            SetValue(index);
            Hide();
        });
        GameObject* label = Row(engine, *item, "Label", 0, itemHeight);
        // Row left anchorMax at {1, 1}; with anchorMin at {0, 0} and no extra size, the label
        // fills its item.
        label->GetComponent<RectTransform>()->anchorMin = {0, 0};
        label->GetComponent<RectTransform>()->sizeDelta = {0, 0};
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->fontSize = static_cast<int>(itemHeight * 0.5f);
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color(0.11f, 0.15f, 0.2f, 1);
        // Lets pointer hits pass the label and reach the item that carries the Button.
        text->raycastTarget = false;
    }
    list_ = Ref<GameObject>(list);
}

void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) Engine::Current().Destroy(list);
    // Clearing the reference makes expanded() false at once, so the next press opens a new list.
    list_ = Ref<GameObject>();
}

void Dropdown::Describe(TypeInfo<Dropdown>& t) {
    t.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Op("SetValue", &Dropdown::SetValue)
        .Op("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Op("Show", &Dropdown::Show)
        .Op("Hide", &Dropdown::Hide);
}

}  // namespace mm

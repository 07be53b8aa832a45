#include "platform/ui/Dropdown.h"

#include "platform/ui/Text.h"

namespace mm {

int Dropdown::Clamped(int index) const {
    if (options.empty()) return 0;
    return Mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const { return Clamped(value_); }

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

void Dropdown::Awake() {
    value_ = Clamped(value_);
    RefreshShownValue();
}

void Dropdown::Describe(TypeInfo<Dropdown>& t) {
    t.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Op("SetValue", &Dropdown::SetValue)
        .Op("RefreshShownValue", &Dropdown::RefreshShownValue);
}

}  // namespace mm

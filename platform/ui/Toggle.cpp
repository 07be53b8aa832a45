/*
 * Keeps an on/off value and its graphic in step: Press goes through SetIsOn, which stores and
 * shows the value before raising the event, so handlers see the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace mm {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(this, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

bool Toggle::Press() {
    if (!IsClickable()) return false;
    SetIsOn(!isOn_);
    return true;
}

// A loaded isOn_ has not passed through the setters, so the graphic is matched here, without an
// event.
void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Describe(TypeInfo<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Op("SetIsOn", &Toggle::SetIsOn)
        .Op("Press", &Toggle::Press);
}

}  // namespace mm

#pragma once
// Toggle: an on/off control (the menu's sound switch); its check mark graphic shows while it is on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace mm {

/// A control that flips between on and off.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;          ///< the check mark; enabled exactly while the toggle is on
    UiEvent<bool> onValueChanged;  ///< raised with the new state when it changes

    /// The state; default off.
    bool isOn() const { return isOn_; }
    /// Changes the state; raises onValueChanged when it differs.
    void SetIsOn(bool on);
    /// Changes the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    /// What a pointer click does: when IsClickable, flips the state. Returns whether it did.
    bool Press();

    void Awake() override;
    static void Describe(TypeInfo<Toggle>& t);

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace mm

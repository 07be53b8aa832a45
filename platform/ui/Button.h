#pragma once
// Button: a control that raises onClick when pressed. Content binds operations to it; code may add
// listeners at run time.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace mm {

/// A clickable control.
class Button : public Selectable {
public:
    /// Raised by a press: the design-time bindings, then the run-time listeners.
    UiEvent<> onClick;

    /// What a pointer click does: when IsClickable, raises onClick. Returns whether it fired.
    bool Press();

    static void Describe(TypeInfo<Button>& t);
};

}  // namespace mm

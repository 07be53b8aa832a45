/*
 * Gates a press on IsClickable, then raises onClick with the button itself as sender.
 */
#include "platform/ui/Button.h"

namespace mm {

bool Button::Press() {
    if (!IsClickable()) return false;
    onClick.Invoke(this);
    return true;
}

void Button::Describe(TypeInfo<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Op("Press", &Button::Press);
}

}  // namespace mm

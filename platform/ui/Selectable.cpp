/*
 * Decides whether a control takes input and which resting tint it shows. IsInteractable joins the
 * control's own switch with its canvas groups, and IsClickable and StateColor both ask it afresh,
 * so a changed flag counts at the next call.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace mm {

void ColorBlock::Describe(TypeInfo<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

// Stricter than StateColor, which asks only IsInteractable: a control can refuse presses and still
// get normalColor.
bool Selectable::IsClickable() const {
    return isActiveAndEnabled() && IsInteractable() && CanvasGroup::AllowsRaycasts(gameObject());
}

Color Selectable::StateColor() const {
    return IsInteractable() ? colors.normalColor : colors.disabledColor;
}

void Selectable::Describe(TypeInfo<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}

}  // namespace mm

#pragma once
// Selectable: what every UI control (button, toggle, slider, drop-down list) shares: the interactable
// switch, the canvas-group rules that can override it, and the tints that show its state.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"

namespace mm {

class Graphic;

/// Tints a control's target graphic takes in each state.
struct ColorBlock {
    Color normalColor = Color::white();                 ///< idle
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};     ///< pointer over it
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};      ///< pointer held on it
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};  ///< not interactable

    static void Describe(TypeInfo<ColorBlock>& t);
};

/// Base of the UI controls.
class Selectable : public Behaviour {
public:
    bool interactable = true;    ///< false: the control ignores presses and shows disabledColor
    Ref<Graphic> targetGraphic;  ///< the graphic tinted by state (usually the control's own image)
    ColorBlock colors;           ///< the state tints

    /// The interactable switch together with the governing canvas groups' interactable flags.
    bool IsInteractable() const;
    /// What a pointer press needs: active and enabled, IsInteractable, and no governing canvas group
    /// that lets pointer hits pass through.
    bool IsClickable() const;
    /// The tint for the current state (normal or disabled; pointer states come with the pointer).
    Color StateColor() const;

    static void Describe(TypeInfo<Selectable>& t);
};

}  // namespace mm

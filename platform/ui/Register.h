#pragma once
// Registration of the UI types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace mm::ui {

/// Registers Canvas, RectTransform, CanvasGroup, the graphics (Graphic, Image, Text), the controls
/// (Selectable, Button, Toggle, Slider, Dropdown), ScrollRect and the UI enumerations.
void RegisterTypes(TypeRegistry& registry);

}  // namespace mm::ui

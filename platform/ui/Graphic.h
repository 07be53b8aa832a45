#pragma once
// Graphic: anything a canvas draws (images, texts). It carries the tint and whether pointer hits stop on it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

class Canvas;
class RectTransform;

/// Base of the drawn UI elements.
class Graphic : public Behaviour {
public:
    Color color = Color::white();  ///< tint, multiplied with the sprite or glyphs
    bool raycastTarget = true;     ///< pointer hits stop here (and go to the control above it)

    /// The topmost canvas above the graphic, or null.
    Canvas* canvas() const;
    /// The object's rectangle transform, or null.
    RectTransform* rectTransform() const;
    /// The colour to draw with: the tint with the governing canvas groups' alpha applied.
    Color DrawColor() const;

    static void Describe(TypeInfo<Graphic>& t);
};

}  // namespace mm

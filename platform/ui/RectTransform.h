#pragma once
// RectTransform: the 2D layout of a UI object inside its parent's rectangle, beside the object's
// Transform. Anchors are fractions of the parent's rectangle; the pivot is a fraction of this one.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Rect.h"

namespace mm {

/// Where a UI object sits in its parent's rectangle, in canvas units.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};   ///< lower-left anchor, fraction of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};   ///< upper-right anchor, fraction of the parent rectangle
    Vector2 pivot{0.5f, 0.5f};       ///< the point anchoredPosition places, fraction of this rectangle
    Vector2 anchoredPosition{0, 0};  ///< pivot offset from the anchors' reference point, canvas units
    Vector2 sizeDelta{100, 100};     ///< size beyond the anchors' span, canvas units

    /// The rectangle on a screen of this size, in pixels, origin bottom-left. The parent chain's
    /// rectangle transforms are applied up to the topmost canvas, which covers the screen; objects
    /// without a rectangle transform in between pass their parent's rectangle through. Outside any
    /// canvas the screen itself is the parent, at one pixel per unit.
    Rect GetWorldRect(Vector2 screenSize) const;
    /// The rectangle in canvas units, inside a canvas of that size.
    Rect GetCanvasRect(Vector2 canvasSize) const;
    /// This rectangle placed in a parent rectangle (same units as the parent).
    Rect PlaceIn(const Rect& parent) const;

    static void Describe(TypeInfo<RectTransform>& t);
};

}  // namespace mm

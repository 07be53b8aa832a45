#pragma once
// Canvas: the root of a UI hierarchy. Its children lay out in canvas units, a virtual screen of the
// reference resolution's height, scaled to the real screen when drawn or hit-tested.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// Where a canvas is drawn.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// The root of a UI hierarchy; the topmost canvas of a chain is the one that counts.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  ///< world-space canvases take no screen clicks
    int sortingOrder = 0;                                    ///< higher draws later, on top of lower ones
    Vector2 referenceResolution{1280, 720};                  ///< the screen the layout was designed for, pixels
    /// 0 scales with the width, 1 with the height (default: a wider screen shows more at the sides);
    /// values between blend the two in log space.
    float matchWidthOrHeight = 1;

    /// Screen pixels per canvas unit on a screen of this size.
    float ScaleFactor(Vector2 screenSize) const;
    /// The canvas's own extent in canvas units on a screen of this size.
    Vector2 CanvasSize(Vector2 screenSize) const;
    /// The topmost canvas at or above the object (enabled or not), or null when it is in no canvas.
    static Canvas* RootOf(const GameObject* go);

    static void Describe(TypeInfo<Canvas>& t);
};

}  // namespace mm

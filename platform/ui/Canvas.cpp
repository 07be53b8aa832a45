/*
 * Relates screen pixels to canvas units and finds the canvas that governs an object; CanvasSize
 * divides the screen by the factor ScaleFactor derives.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace mm {

float Canvas::ScaleFactor(Vector2 screenSize) const {
    // The logarithms need positive ratios; otherwise one pixel per unit is used.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    // Blending in log space makes a 2x-wide, 0.5x-high screen come out at 1 for a match of 0.5.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    // A 2560x720 screen against 1280x720 gives logs 1 and 0, so match 0.5 yields about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::CanvasSize(Vector2 screenSize) const {
    return screenSize / ScaleFactor(screenSize);
}

Canvas* Canvas::RootOf(const GameObject* go) {
    Canvas* root = nullptr;
    // Each canvas met higher up overwrites the last, leaving the topmost.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace mm

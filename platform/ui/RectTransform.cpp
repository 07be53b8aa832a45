/*
 * Resolves a rectangle by recursing up to the root canvas and placing each rectangle inside its
 * parent's on the way back down. The work is done in canvas units; GetWorldRect divides the screen
 * by the canvas scale first and multiplies the result back into pixels. Nothing is cached, so a
 * changed field shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace mm {
namespace {

// The nearest rectangle transform above the object, stopping at the root canvas (whose rectangle is
// the whole canvas, whatever its own fields say).
const RectTransform* ParentRect(const GameObject* go, const Canvas* root) {
    if (root && root->gameObject() == go) return nullptr;
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (root && root->gameObject() == g) return nullptr;
        if (const auto* r = g->GetComponent<RectTransform>()) return r;
    }
    return nullptr;
}

// A null parent means the canvas area itself is the outer rectangle, which ends the recursion.
Rect CanvasRectOf(const RectTransform& rt, const Canvas* root, Vector2 canvasSize) {
    if (root && root->gameObject() == rt.gameObject()) return {0, 0, canvasSize.x, canvasSize.y};
    const RectTransform* parent = ParentRect(rt.gameObject(), root);
    const Rect outer = parent ? CanvasRectOf(*parent, root, canvasSize) : Rect{0, 0, canvasSize.x, canvasSize.y};
    return rt.PlaceIn(outer);
}

}  // namespace

// With the default fields in a 1280x720 parent, both anchors meet at (640, 360) and the result is
// 100x100 at (590, 310). With anchors 0 to 1 and sizeDelta.x of -20, the width is 1260, starting
// at x 10.
Rect RectTransform::PlaceIn(const Rect& p) const {
    const float minX = p.x + anchorMin.x * p.width, maxX = p.x + anchorMax.x * p.width;
    const float minY = p.y + anchorMin.y * p.height, maxY = p.y + anchorMax.y * p.height;
    const float w = (maxX - minX) + sizeDelta.x;
    const float h = (maxY - minY) + sizeDelta.y;
    // The anchors' reference point is where the pivot would sit with a zero offset.
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

Rect RectTransform::GetCanvasRect(Vector2 canvasSize) const {
    return CanvasRectOf(*this, Canvas::RootOf(gameObject()), canvasSize);
}

Rect RectTransform::GetWorldRect(Vector2 screenSize) const {
    const Canvas* root = Canvas::RootOf(gameObject());
    // Without a canvas the scale is 1, so units and pixels coincide.
    const float scale = root ? root->ScaleFactor(screenSize) : 1.0f;
    const Rect r = CanvasRectOf(*this, root, screenSize / scale);
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace mm

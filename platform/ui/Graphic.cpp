/*
 * Looks up a graphic's root canvas and rectangle transform on each call, and fades its tint by the
 * governing canvas groups.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace mm {

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
    // A copy is faded, so the stored tint keeps its alpha.
    Color c = color;
    c.a *= CanvasGroup::CombinedAlpha(gameObject());
    return c;
}

void Graphic::Describe(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace mm

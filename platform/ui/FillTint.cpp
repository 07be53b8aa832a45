/*
 * Recolours the Image on the same object from its clamped fill amount in LateUpdate, blending over
 * two ranges that meet at half.
 */
#include "platform/ui/FillTint.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace mm {
namespace {
Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
}  // namespace

Color FillTint::ColourFor(float fill) const {
    if (fill >= 1) return full;
    if (fill >= 0.5f) return Mix(half, full, (fill - 0.5f) / 0.5f);
    // The lowAt test also keeps the divisor below positive. With lowAt 0.2, a fill of 0.35 gives
    // 0.15 / 0.3, midway from low to half.
    if (fill <= lowAt || lowAt >= 0.5f) return low;
    return Mix(low, half, (fill - lowAt) / (0.5f - lowAt));
}

void FillTint::LateUpdate() {
    if (Image* image = gameObject()->GetComponent<Image>()) image->color = ColourFor(image->fillAmount());
}

void FillTint::Describe(TypeInfo<FillTint>& t) {
    t.Field("full", &FillTint::full)
        .Field("half", &FillTint::half)
        .Field("low", &FillTint::low)
        .Field("lowAt", &FillTint::lowAt);
}

}  // namespace mm

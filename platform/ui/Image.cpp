/*
 * Describes an image's fields to reflection on top of those of Graphic.
 */
#include "platform/ui/Image.h"

namespace mm {

void Image::Describe(TypeInfo<Image>& t) {
    // Here fillAmount_ is bound without SetFillAmount's clamp, which is why fillAmount() clamps
    // again on reading.
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount_)
        .Op("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace mm

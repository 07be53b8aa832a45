#pragma once
// Image: a sprite (or a plain tinted block when it has none) drawn in its rectangle; health bars and
// loading bars are Filled images whose fillAmount the game sets.
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace mm {

/// How an image covers its rectangle.
enum class ImageType { Simple, Sliced, Tiled, Filled };
/// Which way a Filled image fills.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A drawn sprite.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;          ///< the picture; none draws a block of `color`
    std::shared_ptr<Sprite> overrideSprite;  ///< shown instead of `sprite` while set (a swapped button face)
    ImageType type =
        ImageType::Simple;  ///< Simple stretches; Filled shows fillAmount of the picture (content: "imageType")
    FillMethod fillMethod = FillMethod::Radial360;  ///< direction of a Filled image
    int fillOrigin = 0;                             ///< edge or corner the fill starts from (0: left/bottom)
    bool fillClockwise = true;                      ///< radial fills turn clockwise
    bool preserveAspect = false;                    ///< Simple and Filled keep the sprite's proportions

    /// Shown part of a Filled image, 0..1 (default 1); values outside are clamped.
    float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }
    /// The sprite that is drawn: overrideSprite when set, else sprite (may be null).
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    static void Describe(TypeInfo<Image>& t);

private:
    float fillAmount_ = 1;
};

}  // namespace mm

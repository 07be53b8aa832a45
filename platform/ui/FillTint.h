#pragma once
// FillTint: colours a filled image by how full it is, whoever sets the fill (a health bar: green when
// full, amber at half, red when nearly empty), blended in between.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// Tints the Image on its own object after each frame's updates.
class FillTint : public Behaviour {
public:
    Color full{0.24f, 0.86f, 0.4f, 1};  ///< colour at a full fill (green)
    Color half{1.0f, 0.72f, 0.1f, 1};   ///< colour at half (amber)
    Color low{0.92f, 0.16f, 0.12f, 1};  ///< colour at `lowAt` and below (red)
    float lowAt = 0.2f;                 ///< fill (0..1) from which the image is wholly `low`

    /// The colour for a fill amount: `low` up to lowAt, `half` at 0.5, `full` at 1, linear between.
    Color ColourFor(float fill) const;
    void LateUpdate() override;

    static void Describe(TypeInfo<FillTint>& t);
};

}  // namespace mm

#pragma once
// ScrollRect: a viewport onto a larger content rectangle; the scroll position is a plain value the
// renderer and pointer code read and write.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"

namespace mm {

class RectTransform;

/// A scrollable area.
class ScrollRect : public Behaviour {
public:
    Ref<RectTransform> content;   ///< the rectangle that moves
    Ref<RectTransform> viewport;  ///< the visible window (none: the scroll rect's own rectangle)
    bool horizontal = true;       ///< may scroll sideways
    bool vertical = true;         ///< may scroll up and down

    /// Scroll position per axis, 0..1: (0, 0) shows the bottom-left of the content, (0, 1) the top-left
    /// (the default).
    Vector2 normalizedPosition() const { return {Mathf::Clamp01(position_.x), Mathf::Clamp01(position_.y)}; }
    void SetNormalizedPosition(Vector2 p) { position_ = {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)}; }
    /// One axis of the scroll position.
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }

    static void Describe(TypeInfo<ScrollRect>& t);

private:
    Vector2 position_{0, 1};
};

}  // namespace mm

#pragma once
// ScrollRect: a viewport onto a larger content rectangle (the level list). The content's anchored
// position is the scroll state: a pointer drags it (through the buttons on it), the mouse wheel turns it,
// and after a drag it glides on and springs back from the ends. Whatever lies under the viewport is
// drawn and hit only inside it.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiEvents.h"

namespace mm {

class RectTransform;

/// How far content may be moved past its ends.
enum class MovementType {
    Unrestricted,  ///< anywhere
    Elastic,       ///< past the ends while dragged, with growing resistance; springs back after
    Clamped,       ///< never past the ends
};

/// A scrollable area.
class ScrollRect : public Behaviour, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;                         ///< the rectangle that moves
    Ref<RectTransform> viewport;                        ///< the visible window (none: the scroll rect's own rectangle)
    bool horizontal = true;                             ///< may scroll sideways
    bool vertical = true;                               ///< may scroll up and down
    MovementType movementType = MovementType::Elastic;  ///< what happens at the ends
    float elasticity = 0.1f;                            ///< Elastic: about the seconds the content takes to spring back
    bool inertia = true;                                ///< the content glides on after a drag is let go
    float decelerationRate = 0.135f;  ///< share of the gliding speed left after one second (0 stops at once)
    float scrollSensitivity = 50;     ///< canvas units one wheel step moves the content

    /// Scroll position per axis, 0..1: (0, 0) shows the bottom-left of the content, (0, 1) the top-left.
    /// Read from the content's place in the viewport; on an axis where the content fits, 0 or 1 by the
    /// side it sits on. Without content, the last value set (default (0, 1)).
    Vector2 normalizedPosition() const;
    /// Moves the content to show that part (values clamped to 0..1); only the axes that scroll move.
    void SetNormalizedPosition(Vector2 p);
    /// One axis of the scroll position.
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    /// Gliding speed of the content, canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    /// True while a pointer drags the content.
    bool dragging() const { return dragging_; }
    /// Stops gliding and springing back where the content is now.
    void StopMovement() { velocity_ = {}; }

    /// The rectangle the viewport shows: `viewport`, else the scroll rect's own (null when neither).
    RectTransform* viewRect() const;
    /// The screen rectangle that drawing and pointer hits of the object are cut to: the viewports of the
    /// scroll rects it lies under (the object whose rectangle is a scroll rect's view rect, and what lies
    /// below it; a scroll rect counts when it sits on that object or just above it). None when nothing
    /// clips the object. An object is not clipped by its own view rect.
    static std::optional<Rect> ClipRectOf(const GameObject* go, Vector2 screenSize);

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data, Vector2 steps) override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Describe(TypeInfo<ScrollRect>& t);

private:
    struct Bounds {
        Rect view;     // the viewport, canvas units
        Rect content;  // the content, grown to the viewport's size on an axis where it is smaller
    };
    std::optional<Bounds> MeasureBounds() const;
    // How far the content must move to sit inside its ends if it first moved by delta (0 on free axes).
    Vector2 EndOffset(const Bounds& b, Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    Vector2 CanvasPoint(const PointerEventData& data, Vector2 screenPoint);
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

    Vector2 position_{0, 1};  // the last normalized position set, read while there is no content
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 dragStartPointer_;  // canvas units
    Vector2 dragStartContent_;
    Vector2 previousContent_;
    Vector2 screenSize_;  // of the last pointer event; the canvas's reference resolution before any
};

}  // namespace mm

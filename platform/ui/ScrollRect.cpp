/*
 * Moves a content rectangle behind a viewport by changing only the content's anchoredPosition.
 * Pointer handlers and the normalized setters place it directly, while LateUpdate glides it on
 * after a drag and springs it back from past an end. They share MeasureBounds, which compares both
 * rectangles in canvas units, and EndOffset, which says how far a move must be corrected. Pointer
 * events also leave the screen size in screenSize_ for later measuring, and previousContent_
 * carries the last position from frame to frame so that a drag's speed can be derived.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace mm {
namespace {

// Axis 0 is x and 1 is y, so one loop body serves both directions; this overload returns a
// reference so that loops can write through it.
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Max(const Rect& r, int axis) {
    return axis == 0 ? r.xMax() : r.yMax();
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// How far the content follows a pull past its end: less and less the further it goes, never more than
// the viewport's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // For a 400-unit viewport, a pull of 100 past the end shows as about 48 and a pull of 400 as
    // about 142. The sign of the pull is kept.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

// Without a live viewport reference, the scroll rect's own rectangle is the view.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

std::optional<Rect> ScrollRect::ClipRectOf(const GameObject* go, Vector2 screenSize) {
    std::optional<Rect> clip;
    // Starts at the parent, so an object is not clipped by its own rectangle, even when that is a
    // viewport.
    for (const Transform* t = go ? go->transform()->parent() : nullptr; t; t = t->parent()) {
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        // A rectangle clips when a ScrollRect on the same object or on its direct parent uses it
        // as its view. A viewport placed deeper below its ScrollRect is not found.
        auto viewsThrough = [rt](const Transform* at) {
            if (!at) return false;
            for (const ScrollRect* s : at->gameObject()->GetComponents<ScrollRect>())
                if (s->viewRect() == rt) return true;
            return false;
        };
        if (!viewsThrough(t) && !viewsThrough(t->parent())) continue;
        const Rect r = rt->GetWorldRect(screenSize);
        // Nested scroll areas narrow the clip to their common part; no clipping ancestor leaves it
        // empty, which differs from a zero-sized rectangle.
        clip = clip ? clip->Intersection(r) : r;
    }
    return clip;
}

std::optional<ScrollRect::Bounds> ScrollRect::MeasureBounds() const {
    RectTransform* view = viewRect();
    RectTransform* moving = content.Get();
    if (!view || !moving) return std::nullopt;
    const Canvas* root = Canvas::RootOf(gameObject());
    Vector2 screen = screenSize_;
    // Until a usable screen size has been recorded, the layout is measured at the canvas's
    // reference resolution.
    if (screen.x <= 0 || screen.y <= 0) screen = root ? root->referenceResolution : Vector2(1280, 720);
    const Vector2 canvasSize = root ? root->CanvasSize(screen) : screen;
    Bounds b{view->GetCanvasRect(canvasSize), moving->GetCanvasRect(canvasSize)};
    // Content smaller than the viewport counts as the viewport's size, grown around its pivot, so it
    // settles against the side its pivot names.
    if (const float excess = b.view.width - b.content.width; excess > 0) {
        b.content.x -= excess * moving->pivot.x;
        b.content.width = b.view.width;
    }
    // A 100-tall content in a 300-tall view with pivot.y 1 has its bottom lowered by 200, so its
    // top edge stays in place.
    if (const float excess = b.view.height - b.content.height; excess > 0) {
        b.content.y -= excess * moving->pivot.y;
        b.content.height = b.view.height;
    }
    return b;
}

// Returns the correction to add after moving the content by delta, or zero if no end is passed.
// For a view from 0 to 400, content starting at 10 yields -10, and content ending at 390 yields
// +10. The 0.001 margin keeps rounding errors from counting as gaps.
Vector2 ScrollRect::EndOffset(const Bounds& b, Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) continue;
        const float min = Min(b.content, axis) + Axis(delta, axis), max = Max(b.content, axis) + Axis(delta, axis);
        const float pastStart = Min(b.view, axis) - min;  // negative: a gap before the content's start
        const float pastEnd = Max(b.view, axis) - max;    // positive: a gap after its end
        if (pastStart < -0.001f)
            Axis(offset, axis) = pastStart;
        else if (pastEnd > 0.001f)
            Axis(offset, axis) = pastEnd;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* moving = content.Get();
    if (!moving) return;
    // A switched-off axis keeps its present position, whatever the caller computed for it.
    if (!horizontal) position.x = moving->anchoredPosition.x;
    if (!vertical) position.y = moving->anchoredPosition.y;
    moving->anchoredPosition = position;
}

Vector2 ScrollRect::CanvasPoint(const PointerEventData& data, Vector2 screenPoint) {
    // Recorded as a side effect, so that MeasureBounds later uses the same screen as the pointer.
    screenSize_ = data.screenSize;
    const Canvas* root = Canvas::RootOf(gameObject());
    return screenPoint / (root ? root->ScaleFactor(data.screenSize) : 1.0f);
}

Vector2 ScrollRect::normalizedPosition() const {
    const std::optional<Bounds> b = MeasureBounds();
    // With nothing to measure, the last requested position is reported.
    if (!b) return {Mathf::Clamp01(position_.x), Mathf::Clamp01(position_.y)};
    Vector2 p;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Size(b->content, axis) - Size(b->view, axis);
        // With nothing hidden the division is impossible, so the answer is one of the two ends.
        if (hidden <= 0.001f)
            Axis(p, axis) = Min(b->view, axis) > Min(b->content, axis) ? 1.0f : 0.0f;
        else
            Axis(p, axis) = Mathf::Clamp01((Min(b->view, axis) - Min(b->content, axis)) / hidden);
    }
    return p;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    position_ = {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
    const std::optional<Bounds> b = MeasureBounds();
    if (!b) return;
    Vector2 target = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Size(b->content, axis) - Size(b->view, axis);
        // The inverse of normalizedPosition: 0.25 of 600 hidden puts the content's start at -150.
        // Only the difference from its present start is added, since anchoredPosition is an offset
        // and not an edge.
        const float min = Min(b->view, axis) - Axis(position_, axis) * hidden;
        Axis(target, axis) += min - Min(b->content, axis);
    }
    SetContentPosition(target);
    // Otherwise leftover speed would carry the content away from the position just set.
    if (horizontal) velocity_.x = 0;
    if (vertical) velocity_.y = 0;
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    // The other axis is read back and set again, so it also passes through the clamp to 0..1.
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    if (isActiveAndEnabled()) StopMovement();  // a finger on a gliding list holds it
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!isActiveAndEnabled() || !content.Alive()) return;
    // From where the pointer went down, so the content stays under the finger from the first pixel.
    dragStartPointer_ = CanvasPoint(data, data.pressPosition);
    dragStartContent_ = content->anchoredPosition;
    // Keeps movement from before the drag out of the first speed sample in LateUpdate.
    previousContent_ = dragStartContent_;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled() || !content.Alive()) return;
    const std::optional<Bounds> b = MeasureBounds();
    if (!b) return;
    // Computed from the start of the drag and not from the last event, so corrections at an end do
    // not add up and the content meets the finger again on the way back.
    Vector2 position = dragStartContent_ + (CanvasPoint(data, data.position) - dragStartPointer_);
    // Clamp to the ends; an elastic list then gives way past them, harder the further it is pulled.
    const Vector2 offset = EndOffset(*b, position - content->anchoredPosition);
    // This puts the content exactly at its end; the elastic part then gives back a damped share of
    // the overshoot in the direction of the pull.
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0) Axis(position, axis) -= RubberDelta(Axis(offset, axis), Size(b->view, axis));
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The speed is left as it is, for LateUpdate to glide on with.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data, Vector2 steps) {
    if (!isActiveAndEnabled() || !content.Alive()) return;
    screenSize_ = data.screenSize;
    const std::optional<Bounds> b = MeasureBounds();
    if (!b) return;
    // Turning the wheel towards the player goes on down the list, or to the right along a list that
    // only scrolls sideways.
    Vector2 delta{-steps.x, -steps.y};
    // On a list with one direction, the stronger wheel axis is turned into that direction, so
    // either wheel can scroll it.
    if (horizontal && !vertical && std::fabs(steps.y) > std::fabs(steps.x)) delta = {steps.y, 0};
    if (vertical && !horizontal && std::fabs(steps.x) > std::fabs(steps.y)) delta = {0, steps.x};
    delta *= scrollSensitivity;
    Vector2 position = content->anchoredPosition + delta;
    position += EndOffset(*b, position - content->anchoredPosition);  // the wheel never pulls past an end
    StopMovement();
    SetContentPosition(position);
    // Keeps the wheel's jump from being read as drag speed in the next LateUpdate.
    previousContent_ = content->anchoredPosition;
}

void ScrollRect::LateUpdate() {
    RectTransform* moving = content.Get();
    const std::optional<Bounds> b = MeasureBounds();
    if (!moving || !b) return;
    const float dt = Time::unscaledDeltaTime();  // lists scroll in paused menus too
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    if (dt > 0) {
        // A zero delta asks whether the content is past an end already, for instance after a pull
        // or a change of its size.
        const Vector2 offset = EndOffset(*b, {});
        if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
            Vector2 position = moving->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = Axis(velocity_, axis);
                float& at = Axis(position, axis);
                if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                    // Past an end: a spring pulls it back, whatever speed it had.
                    at = Mathf::SmoothDamp(at, at + Axis(offset, axis), speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of the frame rate: at
                    // rate 0.25, a speed of 400 falls to 100 after one second, whether in one step
                    // or in two.
                    speed *= std::pow(Mathf::Clamp01(decelerationRate), dt);
                    // Decay alone would never reach zero, so speeds under one unit per second are
                    // cut off to let the list come to rest.
                    if (std::fabs(speed) < 1) speed = 0;
                    at += speed * dt;
                } else {
                    speed = 0;
                }
            }
            // Checked after the step, so a glide stops at the end within the same frame.
            if (movementType == MovementType::Clamped) position += EndOffset(*b, position - moving->anchoredPosition);
            SetContentPosition(position);
        }
        if (dragging_ && inertia) {
            // The speed a let-go list glides on with: the drag's recent speed, smoothed over frames.
            const Vector2 now = (moving->anchoredPosition - previousContent_) / dt;
            // Frames of 0.02 s each blend in a fifth of the new speed, so one jerky frame does not
            // decide the glide, and holding still before letting go lets it fade.
            velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
        }
    }
    // Updated even when dt is zero, so the next sample covers one frame's movement.
    previousContent_ = moving->anchoredPosition;
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling must not resume, nor an old glide continue, once enabled
    // again.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Describe(TypeInfo<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Op("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace mm

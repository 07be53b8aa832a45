#pragma once
// Pointer hits on the UI: which graphic is on top at a screen point, which control a click reaches,
// and a pointer that presses and releases controls. The headless driver and the window's mouse both
// come through here.
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {

class Button;
class Component;
class GameObject;
class Graphic;

/// Where a pointer is, for the controls that follow it (on-screen sticks, drag areas). Screen pixels,
/// origin bottom-left.
struct PointerEventData {
    Vector2 position;       ///< the pointer now
    Vector2 pressPosition;  ///< where it went down
    Vector2 delta;          ///< moved since the last event
    Vector2 screenSize;     ///< the screen the positions are on
};

/// A component that follows a pointer from press to release. The pointer finds it like a button: on the
/// nearest object at or above the hit graphic.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down on the object.
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    /// Once a frame while the pointer is held, moved or not (delta is then 0).
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    /// The pointer let go (anywhere on the screen).
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
};

/// A component that is dragged as a whole (a scroll list): the pointer finds it on the nearest object at
/// or above the hit graphic, even when a button lies between, and hands the drag over once the pointer has
/// moved dragThreshold pixels from where it went down. The button under the press is then let go without
/// a click, so a list of buttons can be dragged by any of them.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// The pointer went down over the object; a drag may follow (a gliding list stops here).
    virtual void OnInitializePotentialDrag(const PointerEventData& /*data*/) {}
    /// The pointer moved far enough from data.pressPosition: the drag starts.
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    /// The dragging pointer moved (on the frame the drag starts too).
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    /// The dragging pointer let go.
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

/// A component that takes mouse-wheel turns over it (the nearest at or above the hit graphic).
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    /// `steps` are wheel steps: y up positive (away from the player), x right positive.
    virtual void OnScroll(const PointerEventData& data, Vector2 steps) = 0;
};

namespace UiEvents {

/// Active, enabled graphics inside a canvas, in drawing order: canvases by sortingOrder (ties in
/// hierarchy order), each canvas's graphics in hierarchy order, so later ones are drawn on top.
std::vector<Graphic*> GraphicsInDrawOrder();
/// The same into `out` (cleared first); reuses its own scratch lists, so a caller that keeps `out`
/// from frame to frame allocates nothing once the lists have grown.
void GraphicsInDrawOrder(std::vector<Graphic*>& out);
/// The topmost raycast-target graphic whose rectangle holds the point, on screen-space canvases, not
/// under a canvas group that lets hits pass and not clipped away there by a scroll view (see
/// ScrollRect::ClipRectOf); null when none.
Graphic* FindGraphicAt(Vector2 screenPoint, Vector2 screenSize);
/// The button a click at the point reaches: the nearest button at or above the topmost hit graphic.
/// Null when nothing is hit or the hit graphic belongs to no button (a panel in front blocks).
Button* FindButtonAt(Vector2 screenPoint, Vector2 screenSize);

}  // namespace UiEvents

/// One pointer (the mouse, one touch) that presses and releases UI controls as a player's finger does.
/// The control it reaches is the nearest object at or above the hit graphic that has a button, a toggle,
/// a PointerHandler or an OnPointerDown / OnPointerUp operation (on-screen touch buttons have these).
/// Only the topmost graphic that takes raycasts is hit, so a panel in front takes the click.
class UiPointer {
public:
    /// The pointer goes down at a point: the control under it gets OnPointerDown.
    void Down(Vector2 screenPoint, Vector2 screenSize);
    /// The held pointer is at a point (call once a frame while held): PointerHandlers get OnDrag; past
    /// dragThreshold from the press, a DragHandler under the press takes the drag over (see DragHandler).
    void Move(Vector2 screenPoint, Vector2 screenSize);
    /// The pointer goes up: a drag ends; the held control gets OnPointerUp; a button or toggle released
    /// under the pointer is clicked. Returns whether a click fired.
    bool Up(Vector2 screenPoint, Vector2 screenSize);
    /// The mouse wheel turned `steps` over a point: the ScrollHandler under it gets them. Returns whether
    /// one took them.
    bool Scroll(Vector2 screenPoint, Vector2 screenSize, Vector2 steps);
    /// The object held since Down, or null (also once a drag took the press over).
    GameObject* held() const { return held_.Get(); }
    /// The object being dragged (its DragHandler has had OnBeginDrag), or null.
    GameObject* dragged() const { return dragging_ ? drag_.Get() : nullptr; }

    /// Screen pixels the pointer must move from the press before a drag starts; less is a click.
    float dragThreshold = 10;

private:
    template <class Fn>
    void ToHandlers(std::string_view callback, Fn&& fn);
    template <class Fn>
    void ToDragHandlers(std::string_view callback, Fn&& fn);
    void BeginDrag();

    Ref<GameObject> held_;
    Ref<GameObject> drag_;  // the object with the DragHandler under the press
    bool dragging_ = false;
    PointerEventData data_;
};

}  // namespace mm

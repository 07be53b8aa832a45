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

namespace UiEvents {

/// Active, enabled graphics inside a canvas, in drawing order: canvases by sortingOrder (ties in
/// hierarchy order), each canvas's graphics in hierarchy order, so later ones are drawn on top.
std::vector<Graphic*> GraphicsInDrawOrder();
/// The topmost raycast-target graphic whose rectangle holds the point, on screen-space canvases and not
/// under a canvas group that lets hits pass; null when none.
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
    /// The held pointer is at a point (call once a frame while held): PointerHandlers get OnDrag.
    void Move(Vector2 screenPoint, Vector2 screenSize);
    /// The pointer goes up: the held control gets OnPointerUp; a button or toggle released under the
    /// pointer is clicked. Returns whether a click fired.
    bool Up(Vector2 screenPoint, Vector2 screenSize);
    /// The object held since Down, or null.
    GameObject* held() const { return held_.Get(); }

private:
    template <class Fn>
    void ToHandlers(std::string_view callback, Fn&& fn);

    Ref<GameObject> held_;
    PointerEventData data_;
};

}  // namespace mm

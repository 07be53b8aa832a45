#pragma once
// Pointer hits on the UI: which graphic is on top at a screen point, which control a click reaches,
// and a pointer that presses and releases controls. The headless driver and the window's mouse both
// come through here.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {

class Button;
class GameObject;
class Graphic;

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
/// The control it reaches is the nearest object at or above the hit graphic that has a button, a toggle
/// or an OnPointerDown / OnPointerUp operation (on-screen touch buttons have these).
class UiPointer {
public:
    /// The pointer goes down at a point: the control under it gets OnPointerDown.
    void Down(Vector2 screenPoint, Vector2 screenSize);
    /// The pointer goes up: the held control gets OnPointerUp; a button or toggle released under the
    /// pointer is clicked. Returns whether a click fired.
    bool Up(Vector2 screenPoint, Vector2 screenSize);
    /// The object held since Down, or null.
    GameObject* held() const { return held_.Get(); }

private:
    Ref<GameObject> held_;
};

}  // namespace mm

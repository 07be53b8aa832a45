#include "platform/ui/UiEvents.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace mm {
namespace {

bool HasOp(const GameObject* go, std::string_view op) {
    for (auto& c : go->components()) {
        const TypeDesc* d = Types().TypeOf(*c);
        if (d && d->FindOp(op)) return true;
    }
    return false;
}

template <class Handler>
bool Has(const GameObject* go) {
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

bool HasHandler(const GameObject* go) {
    return Has<PointerHandler>(go);
}

// The nearest object at or above the hit graphic with a Handler component.
template <class Handler>
GameObject* NearestWith(Graphic* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (Has<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls fn on every Handler component of the object; each call is guarded, and a component destroyed by
// an earlier call is skipped.
template <class Handler, class Fn>
void CallHandlers(GameObject* go, std::string_view callback, Fn&& fn) {
    if (!go) return;
    std::vector<Ref<Component>> handlers;
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& c : handlers)
        if (c.Alive()) Engine::Current().Guard(c.Get(), callback, [&] { fn(*dynamic_cast<Handler*>(c.Get())); });
}

// The object that receives pointer presses for a hit graphic.
GameObject* PointerTarget(Graphic* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (go->GetComponent<Button>() || go->GetComponent<Toggle>() || HasHandler(go) || HasOp(go, "OnPointerDown") ||
            HasOp(go, "OnPointerUp"))
            return go;
    }
    return nullptr;
}

}  // namespace

namespace UiEvents {

std::vector<Graphic*> GraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    GraphicsInDrawOrder(out);
    return out;
}

void GraphicsInDrawOrder(std::vector<Graphic*>& out) {
    struct Entry {
        Graphic* graphic;
        int order;
    };
    thread_local std::vector<GameObject*> objects;
    thread_local std::vector<Entry> entries;
    thread_local std::vector<Graphic*> graphics;
    Engine::Current().HierarchyOrder(objects);
    entries.clear();
    for (GameObject* go : objects) {
        if (!go->activeInHierarchy()) continue;
        Canvas* canvas = nullptr;
        bool looked = false;
        graphics.clear();
        go->GetComponents<Graphic>(graphics);
        for (Graphic* g : graphics) {
            if (!g->isActiveAndEnabled()) continue;
            if (!looked) {
                canvas = Canvas::RootOf(go);
                looked = true;
            }
            if (canvas && canvas->isActiveAndEnabled()) entries.push_back({g, canvas->sortingOrder});
        }
    }
    // Hierarchy order already keeps each canvas's subtree together; a stable order keeps it within
    // orders. Insertion sort is stable, allocates nothing, and runs over lists that are mostly in order.
    for (size_t i = 1; i < entries.size(); ++i) {
        const Entry e = entries[i];
        size_t j = i;
        for (; j > 0 && entries[j - 1].order > e.order; --j) entries[j] = entries[j - 1];
        entries[j] = e;
    }
    out.clear();
    for (const Entry& e : entries) out.push_back(e.graphic);
}

Graphic* FindGraphicAt(Vector2 screenPoint, Vector2 screenSize) {
    Graphic* top = nullptr;
    for (Graphic* g : GraphicsInDrawOrder()) {
        if (!g->raycastTarget || g->canvas()->renderMode == RenderMode::WorldSpace) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->GetWorldRect(screenSize).Contains(screenPoint)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        const std::optional<Rect> clip = ScrollRect::ClipRectOf(g->gameObject(), screenSize);
        if (clip && !clip->Contains(screenPoint)) continue;  // scrolled out of its viewport
        top = g;                                             // later in drawing order is on top
    }
    return top;
}

Button* FindButtonAt(Vector2 screenPoint, Vector2 screenSize) {
    Graphic* hit = FindGraphicAt(screenPoint, screenSize);
    return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

}  // namespace UiEvents

template <class Fn>
void UiPointer::ToHandlers(std::string_view callback, Fn&& fn) {
    if (held_.Alive()) CallHandlers<PointerHandler>(held_.Get(), callback, fn);
}

template <class Fn>
void UiPointer::ToDragHandlers(std::string_view callback, Fn&& fn) {
    if (drag_.Alive()) CallHandlers<DragHandler>(drag_.Get(), callback, fn);
}

void UiPointer::Down(Vector2 screenPoint, Vector2 screenSize) {
    // A drag whose release was never seen ends before the new press.
    if (dragging_) ToDragHandlers("OnEndDrag", [&](DragHandler& h) { h.OnEndDrag(data_); });
    Graphic* hit = UiEvents::FindGraphicAt(screenPoint, screenSize);
    GameObject* target = PointerTarget(hit);
    held_ = target;
    // A control that follows the pointer itself keeps the drag; anything else may be dragged by the
    // draggable object it sits in.
    drag_ = target && HasHandler(target) ? nullptr : NearestWith<DragHandler>(hit);
    dragging_ = false;
    data_ = PointerEventData{screenPoint, screenPoint, {}, screenSize};
    ToDragHandlers("OnInitializePotentialDrag", [&](DragHandler& h) { h.OnInitializePotentialDrag(data_); });
    if (!target) return;
    target->SendMessage("OnPointerDown", {}, false);
    ToHandlers("OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(data_); });
}

void UiPointer::BeginDrag() {
    dragging_ = true;
    // The press turns into a drag: the control under it is let go and will not be clicked.
    if (held_.Alive() && held_.Get() != drag_.Get()) {
        const Ref<GameObject> pressed = held_;
        held_ = nullptr;
        pressed->SendMessage("OnPointerUp", {}, false);
    }
    ToDragHandlers("OnBeginDrag", [&](DragHandler& h) { h.OnBeginDrag(data_); });
}

void UiPointer::Move(Vector2 screenPoint, Vector2 screenSize) {
    if (!held_.Alive() && !drag_.Alive()) return;
    data_.delta = screenPoint - data_.position;
    data_.position = screenPoint;
    data_.screenSize = screenSize;
    ToHandlers("OnDrag", [&](PointerHandler& h) { h.OnDrag(data_); });
    if (!drag_.Alive()) return;
    const bool starting = !dragging_ && (screenPoint - data_.pressPosition).magnitude() >= dragThreshold;
    if (starting) BeginDrag();
    if (dragging_ && (starting || data_.delta != Vector2::zero()))
        ToDragHandlers("OnDrag", [&](DragHandler& h) { h.OnDrag(data_); });
}

bool UiPointer::Up(Vector2 screenPoint, Vector2 screenSize) {
    data_.delta = screenPoint - data_.position;
    data_.position = screenPoint;
    data_.screenSize = screenSize;
    if (dragging_) ToDragHandlers("OnEndDrag", [&](DragHandler& h) { h.OnEndDrag(data_); });
    dragging_ = false;
    drag_ = nullptr;
    const Ref<GameObject> held = held_;
    if (!held.Alive()) {
        held_ = nullptr;
        return false;
    }
    held->SendMessage("OnPointerUp", {}, false);
    ToHandlers("OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(data_); });
    held_ = nullptr;
    // A click needs the release over the same control the press went down on (and still there).
    if (!held.Alive() || PointerTarget(UiEvents::FindGraphicAt(screenPoint, screenSize)) != held.Get()) return false;
    if (Button* b = held->GetComponent<Button>()) return b->Press();
    if (Toggle* t = held->GetComponent<Toggle>()) return t->Press();
    return false;
}

bool UiPointer::Scroll(Vector2 screenPoint, Vector2 screenSize, Vector2 steps) {
    if (steps == Vector2::zero()) return false;
    GameObject* target = NearestWith<ScrollHandler>(UiEvents::FindGraphicAt(screenPoint, screenSize));
    if (!target) return false;
    const PointerEventData data{screenPoint, screenPoint, {}, screenSize};
    CallHandlers<ScrollHandler>(target, "OnScroll", [&](ScrollHandler& h) { h.OnScroll(data, steps); });
    return true;
}

}  // namespace mm

/*
 * Keeps one entry per registered marker, each with its icon, and turns world positions into panel
 * positions once a frame. Markers enter through AddMarker, which both a marker's OnEnable and the
 * map's OnEnable lead to, and leave at once or through a fade that LateUpdate counts down.
 * LateUpdate settles the heading and the scale first, since placing each entry uses both. Icons of
 * departed entries go to a spare list that the next marker draws from.
 */
#include "platform/packages/MiniMap.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mm {

namespace {
constexpr float kSmallestRange = 0.01f;  // metres; a range below it is taken as this
constexpr float kFlatHeading = 1e-4f;    // a target looking straight up or down keeps its last heading

// Compares first, so that placing an icon each frame does not call SetActive when nothing changes.
void SetShown(Image* icon, bool shown) {
    GameObject* go = icon->gameObject();
    if (go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

void RegisterMiniMapTypes(TypeRegistry& registry) {
    RegisterEnum<MiniMapOutside>({{"ClampToRim", 0}, {"Hide", 1}});
    registry.Register<MiniMap>("MiniMap");
    registry.Register<MiniMapMarker>("MiniMapMarker");
}

// ------------------------------------------------------------------------------------------ the map

void MiniMap::SetTarget(GameObject* go) {
    target = go ? go->transform() : nullptr;
}

int MiniMap::Find(const MiniMapMarker& marker) const {
    const ObjectId id = marker.id();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].marker.id() == id) return static_cast<int>(i);
    return -1;
}

RectTransform* MiniMap::Panel() const {
    if (RectTransform* rt = panel.Get()) return rt;
    return GetComponent<RectTransform>();
}

// Takes the last spare icon that still exists, dropping dead references on the way, and creates
// one only when the list runs out. A new icon starts inactive and centred on the panel, so its
// anchoredPosition is the offset from the map's centre.
Image* MiniMap::TakeIcon() {
    while (!spareIcons_.empty()) {
        Image* icon = spareIcons_.back().Get();
        spareIcons_.pop_back();
        if (icon) return icon;
    }
    RectTransform* rt = Panel();
    Transform* parent = rt ? rt->transform() : transform();
    GameObject* go = Engine::Current().CreateObject("MiniMapIcon", gameObject()->scene());
    go->layer = gameObject()->layer;
    go->SetActive(false);
    go->transform()->SetParent(parent, false);
    auto* iconRect = go->AddComponent<RectTransform>();
    iconRect->anchorMin = iconRect->anchorMax = iconRect->pivot = {0.5f, 0.5f};
    auto* icon = go->AddComponent<Image>();
    icon->raycastTarget = false;
    return icon;
}

// Erasing moves the later entries down a slot, so references into entries_ and indices past this
// one are stale after the call.
void MiniMap::ReleaseAt(size_t index) {
    if (Image* icon = entries_[index].icon.Get()) {
        SetShown(icon, false);
        spareIcons_.push_back(icon);
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MiniMap::AddMarker(MiniMapMarker& marker) {
    marker.onMap_ = true;
    marker.removed_ = false;
    marker.shownOn_ = this;
    const int found = Find(marker);
    // A marker already listed keeps its entry and icon; clearing the fade times below is what
    // revives a fading one.
    Entry& e = found >= 0 ? entries_[static_cast<size_t>(found)] : entries_.emplace_back();
    e.marker = &marker;
    e.fadeLeft = e.fadeTime = 0;
    e.lastPosition = marker.transform()->position();
    Image* icon = e.icon.Get();
    if (!icon) {
        icon = TakeIcon();
        e.icon = icon;
    }
    icon->sprite = marker.icon;
    icon->color = marker.iconColor;
    icon->rectTransform()->sizeDelta = {marker.iconSize, marker.iconSize};
    SetShown(icon, false);  // shown by the next placement, where it belongs
}

void MiniMap::RemoveMarker(MiniMapMarker& marker, bool removeImmediately) {
    marker.onMap_ = false;
    marker.removed_ = true;
    const int found = Find(marker);
    if (found < 0) return;
    Entry& e = entries_[static_cast<size_t>(found)];
    if (removeImmediately || marker.removeDelay <= 0) {
        ReleaseAt(static_cast<size_t>(found));
    } else if (e.fadeTime <= 0) {
        // Reached only when no fade is running, so a repeated removal does not restart the
        // countdown.
        e.fadeTime = e.fadeLeft = marker.removeDelay;
    }
}

Image* MiniMap::IconOf(const MiniMapMarker& marker) const {
    const int found = Find(marker);
    return found >= 0 ? entries_[static_cast<size_t>(found)].icon.Get() : nullptr;
}

float MiniMap::Scale() const {
    const RectTransform* rt = Panel();
    if (!rt) return 0;
    const Canvas* canvas = Canvas::RootOf(gameObject());
    const Vector2 screen = canvas ? canvas->referenceResolution : Vector2{1280, 720};
    const Vector2 canvasSize = canvas ? canvas->CanvasSize(screen) : screen;
    const Rect r = rt->GetCanvasRect(canvasSize);
    // For a 200 by 160 panel and a worldRange of 50, this gives 0.5 * 160 / 50 = 1.6 canvas units
    // per metre.
    return 0.5f * std::min(r.width, r.height) / std::max(worldRange, kSmallestRange);
}

Vector2 MiniMap::MapPoint(Vector3 world) const {
    return GroundOffset(world) * Scale();
}

Vector2 MiniMap::GroundOffset(Vector3 world) const {
    const Transform* t = target.Get();
    if (!t) return {};
    return GroundOffset(world, t->position());
}

Vector2 MiniMap::GroundOffset(Vector3 world, Vector3 targetPosition) const {
    const Vector3 d = world - targetPosition;
    if (!rotateWithTarget) return {d.x, d.z};
    // The heading is up; its right-hand side (clockwise seen from above) is right.
    const Vector2 up = heading_;
    // With heading (1, 0), right is (0, -1): a point 10 m along +X lands at (0, 10), straight up,
    // and one 10 m along +Z at (-10, 0), to the left.
    const Vector2 right{up.y, -up.x};
    return {d.x * right.x + d.z * right.y, d.x * up.x + d.z * up.y};
}

void MiniMap::UpdateHeading() {
    const Transform* t = target.Get();
    if (!t || !rotateWithTarget) return;
    const Vector3 f = t->forward();
    const Vector2 flat{f.x, f.z};
    const float len = flat.magnitude();
    if (len > kFlatHeading) heading_ = flat / len;
}

void MiniMap::Place(Entry& e, Vector3 targetPosition, float scale, float rim, bool visible) {
    Image* icon = e.icon.Get();
    if (!icon) return;
    if (!visible) {
        SetShown(icon, false);
        return;
    }
    Vector2 p = GroundOffset(e.lastPosition, targetPosition) * scale;
    const float dist = p.magnitude();
    if (dist > rim) {
        if (outside == MiniMapOutside::Hide) {
            SetShown(icon, false);
            return;
        }
        // Scaling by rim / dist keeps the direction: p (120, 160) has length 200, so with a rim of
        // 80 it becomes (48, 64).
        p = dist > 0 ? p * (rim / dist) : p;
    }
    icon->rectTransform()->anchoredPosition = p;
    if (e.fadeTime > 0) {
        const MiniMapMarker* m = e.marker.Get();
        // Starting from the marker's own alpha each frame keeps the fade linear: with fadeTime 1
        // and 0.25 left, the icon has a quarter of it.
        const float alpha = m ? m->iconColor.a : icon->color.a;
        icon->color.a = alpha * Mathf::Clamp01(e.fadeLeft / e.fadeTime);
    }
    SetShown(icon, true);
}

void MiniMap::OnEnable() {
    for (MiniMapMarker* m : Engine::Current().FindObjectsOfType<MiniMapMarker>()) {
        // Leaves out markers that are disabled, were explicitly taken off, or already sit on a map
        // that still exists; a marker whose former map is gone can be taken over.
        if (!m->isActiveAndEnabled() || m->removed_ || (m->onMap_ && m->shownOn_.Alive())) continue;
        if (m->map.Alive() && m->map.Get() != this) continue;
        AddMarker(*m);
    }
}

void MiniMap::LateUpdate() {
    UpdateHeading();
    const float scale = Scale();
    // The range cancels out, leaving half the panel's smaller side in canvas units; it is clamped
    // here as in Scale so that a worldRange of 0 still gives that.
    const float rim = scale * std::max(worldRange, kSmallestRange);
    const Transform* t = target.Get();
    const bool visible = t != nullptr;
    const Vector3 targetPosition = t ? t->position() : Vector3{};  // nothing below moves the target
    const float dt = Time::unscaledDeltaTime();
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        const MiniMapMarker* m = e.marker.Get();
        if (e.fadeTime > 0) {
            e.fadeLeft -= dt;
            if (e.fadeLeft <= 0) {
                // Releasing slides the next entry into slot i, so the index stays put; e is no
                // longer valid after it.
                ReleaseAt(i);
                continue;
            }
        } else if (!m || !e.icon.Alive()) {
            // Gone without saying so (the icon went with a destroyed panel, or the marker was freed).
            ReleaseAt(i);
            continue;
        }
        if (m) e.lastPosition = m->transform()->position();
        Place(e, targetPosition, scale, rim, visible);
        ++i;
    }
}

void MiniMap::Describe(TypeInfo<MiniMap>& t) {
    t.Field("target", &MiniMap::target)
        .Field("worldRange", &MiniMap::worldRange)
        .Field("rotateWithTarget", &MiniMap::rotateWithTarget)
        .Field("outside", &MiniMap::outside)
        .Field("panel", &MiniMap::panel)
        .Op("SetTarget", &MiniMap::SetTarget);
}

// ------------------------------------------------------------------------------------------ markers

MiniMap* MiniMapMarker::FindMap() {
    // The assigned map wins, then the one it last registered with, then whichever the scene search
    // returns.
    if (MiniMap* m = map.Get()) return m;
    if (MiniMap* m = shownOn_.Get()) return m;
    return Engine::Current().FindObjectOfType<MiniMap>(true);
}

void MiniMapMarker::AddMarker() {
    if (MiniMap* m = FindMap()) m->AddMarker(*this);
}

void MiniMapMarker::RemoveMarker(bool removeImmediately) {
    if (MiniMap* m = shownOn_.Get())
        m->RemoveMarker(*this, removeImmediately);
    else
        onMap_ = false;
    removed_ = true;
}

void MiniMapMarker::OnEnable() {
    removed_ = false;
    AddMarker();
}

void MiniMapMarker::OnDisable() {
    // RemoveMarker sets removed_, which stands for a deliberate removal, so the earlier value is
    // put back. A marker already fading has onMap_ false, so disabling it lets the fade run on.
    const bool removed = removed_;
    if (onMap_) RemoveMarker(true);
    removed_ = removed;
}

void MiniMapMarker::Describe(TypeInfo<MiniMapMarker>& t) {
    t.Field("iconColor", &MiniMapMarker::iconColor)
        .Field("iconSize", &MiniMapMarker::iconSize)
        .Field("icon", &MiniMapMarker::icon)
        .Field("map", &MiniMapMarker::map)
        .Field("removeDelay", &MiniMapMarker::removeDelay)
        .Op("RemoveMarker", &MiniMapMarker::RemoveMarker)
        .Op("AddMarker", &MiniMapMarker::AddMarker);
}

}  // namespace mm

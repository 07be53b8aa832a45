#pragma once
// The minimap: a UI panel (usually in a corner of the screen) that shows the world around a followed
// target from above. World objects carry a MiniMapMarker; each one enabled is drawn on the panel as an
// Image child, placed every frame after everything has moved (LateUpdate) from its position relative to
// the target: up on the map is the target's heading (rotateWithTarget) or world north (+Z).
//
// Scale: the panel's inscribed circle (half its smaller side) shows `worldRange` metres. A marker farther
// away than that is drawn on that rim, in its direction (ClampToRim), or not drawn (Hide).
//
// Markers and the map find each other whichever comes first: an enabled marker registers with its
// `map` (or the scene's first MiniMap, enabled or not); a map that is enabled takes in every enabled
// marker of the active objects. Icons are made once per marker and kept for reuse after it leaves, so a
// running map allocates nothing per frame.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace mm {

class GameObject;
class Image;
class MiniMapMarker;
class RectTransform;
class Sprite;
class Transform;
class TypeRegistry;

/// What the map does with a marker beyond its range.
enum class MiniMapOutside {
    ClampToRim,  ///< drawn on the rim, in the marker's direction
    Hide         ///< not drawn until it comes back in range
};

/// Registers MiniMap, MiniMapMarker and MiniMapOutside.
void RegisterMiniMapTypes(TypeRegistry& registry);

/// The map panel; sits on a UI object with a RectTransform inside a Canvas.
class MiniMap : public Behaviour {
public:
    Ref<Transform> target;                                ///< the followed object, at the map's centre
    float worldRange = 50;                                ///< metres from the centre to the rim
    bool rotateWithTarget = true;                         ///< true: the target's heading is up; false: +Z is up
    MiniMapOutside outside = MiniMapOutside::ClampToRim;  ///< markers beyond worldRange
    Ref<RectTransform> panel;                             ///< where the icons go; empty: this object's rectangle

    /// Follows this object from now on (null: nothing is followed and no marker is drawn).
    void SetTarget(GameObject* go);
    /// Takes a marker in (markers do it themselves when enabled); taking it again revives a fading one.
    void AddMarker(MiniMapMarker& marker);
    /// Takes a marker off: at once, or fading out over the marker's removeDelay (real time).
    void RemoveMarker(MiniMapMarker& marker, bool removeImmediately);

    /// Markers on the map, fading ones included.
    int markerCount() const { return static_cast<int>(entries_.size()); }
    /// The icon drawn for a marker, or null when it is not on the map.
    Image* IconOf(const MiniMapMarker& marker) const;
    /// Canvas units of the panel per metre of the world.
    float Scale() const;
    /// Where a world point falls on the panel, canvas units from its centre, before rim handling.
    Vector2 MapPoint(Vector3 world) const;

    void OnEnable() override;
    void LateUpdate() override;
    static void Describe(TypeInfo<MiniMap>& t);

private:
    struct Entry {
        Ref<MiniMapMarker> marker;
        Ref<Image> icon;
        Vector3 lastPosition;  // where the marker was last seen (it may be gone while fading)
        float fadeLeft = 0;    // seconds left of a fade-out
        float fadeTime = 0;    // seconds the fade-out takes; 0: not fading
    };
    int Find(const MiniMapMarker& marker) const;
    // The world point's offset from the target on the ground, metres along the map's right and up.
    Vector2 GroundOffset(Vector3 world) const;
    // The same from the target's position, worked out once for every marker of a frame.
    Vector2 GroundOffset(Vector3 world, Vector3 targetPosition) const;
    RectTransform* Panel() const;
    Image* TakeIcon();
    void ReleaseAt(size_t index);
    void Place(Entry& e, Vector3 targetPosition, float scale, float rim, bool visible);
    void UpdateHeading();

    std::vector<Entry> entries_;
    std::vector<Ref<Image>> spareIcons_;  // icons of markers that left, kept for the next ones
    Vector2 heading_{0, 1};               // the target's forward on the ground (x, z), unit length
};

/// A world object's mark on the minimap.
class MiniMapMarker : public Behaviour {
public:
    Color iconColor = Color::red();  ///< tint of the icon
    float iconSize = 12;             ///< icon width and height, canvas units
    std::shared_ptr<Sprite> icon;    ///< picture of the icon; none: a plain block of iconColor
    Ref<MiniMap> map;                ///< the map it shows on; empty: the scene's first MiniMap
    float removeDelay = 1;           ///< seconds (real time) a marker removed without haste takes to fade out

    /// Takes the marker off the map: this frame when removeImmediately, else fading out over removeDelay.
    /// It stays off until the marker is enabled again.
    void RemoveMarker(bool removeImmediately);
    /// Puts the marker (back) on the map.
    void AddMarker();
    /// True while the map shows the marker (fading out counts as off).
    bool onMap() const { return onMap_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeInfo<MiniMapMarker>& t);

private:
    friend class MiniMap;
    MiniMap* FindMap();
    Ref<MiniMap> shownOn_;  // the map it registered with
    bool onMap_ = false;
    bool removed_ = false;  // taken off by RemoveMarker; a map that is enabled later leaves it off
};

}  // namespace mm

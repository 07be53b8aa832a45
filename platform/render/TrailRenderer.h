#pragma once
// TrailRenderer: a ribbon left behind by a moving object (sword swings, shots). While emitting it
// records the object's position every frame (at least minVertexDistance apart); points older than
// `time` seconds fade away. Drawn as a camera-facing strip from startWidth to endWidth.
#include <vector>

#include "platform/render/Renderer.h"

namespace mm {

/// A ribbon behind a moving object.
class TrailRenderer : public Renderer {
public:
    /// One recorded point.
    struct Point {
        Vector3 position;  ///< world position, metres
        double born = 0;   ///< scaled time it was recorded, seconds
    };

    float time = 5;                     ///< seconds a point lives
    float startWidth = 1;               ///< metres across at the object
    float endWidth = 0;                 ///< metres across at the oldest point
    Color startColor = Color::white();  ///< colour at the object
    Color endColor{1, 1, 1, 0};         ///< colour at the oldest point
    float minVertexDistance = 0.1f;     ///< metres the object must move before a new point is recorded
    bool emitting = true;               ///< false: no new points (old ones still fade)

    /// Turns recording on or off (for bindings).
    void SetEmitting(bool on) { emitting = on; }
    /// Forgets every point.
    void Clear() { points_.clear(); }
    /// The recorded points, oldest first.
    const std::vector<Point>& points() const { return points_; }
    /// Records the object's position and drops expired points; `now` is scaled time in seconds.
    void Sample(double now);

    void OnEnable() override;
    void OnDisable() override { points_.clear(); }
    static void Describe(TypeInfo<TrailRenderer>& t);

private:
    std::vector<Point> points_;
};

/// LineRenderer: a strip through a list of points (a shot from the muzzle to where it hit).
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;     ///< the points, in world space (or local when !useWorldSpace)
    float startWidth = 0.1f;            ///< metres across at the first point
    float endWidth = 0.1f;              ///< metres across at the last point
    Color startColor = Color::white();  ///< colour at the first point
    Color endColor = Color::white();    ///< colour at the last point
    bool useWorldSpace = true;          ///< false: points move with the object
    bool loop = false;                  ///< joins the last point back to the first

    /// Made with room for a line's two ends, so a shot's first line allocates nothing.
    LineRenderer() { positions.reserve(2); }

    /// Number of points.
    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the list (new points at the origin).
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    /// Sets one point; an index outside the list is ignored with a warning.
    void SetPosition(int index, Vector3 p);
    /// One point; the origin for an index outside the list.
    Vector3 GetPosition(int index) const;
    /// The points in world space.
    std::vector<Vector3> WorldPositions() const;

    static void Describe(TypeInfo<LineRenderer>& t);
};

}  // namespace mm

/*
 * Keeps the point lists behind two kinds of ribbon. A trail gathers its own points: enabling it
 * registers it with the render code, and each Sample call expires old points before it may add
 * one. A line holds points set by its callers and converts them to world space on request, leaving
 * the stored list unchanged.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSubsystem.h"

namespace mm {

void TrailRenderer::OnEnable() {
    render::TrackEffect(this);
}

void TrailRenderer::Sample(double now) {
    // Expiry comes before the emitting check, so a paused trail still shrinks; with time 5, a
    // point born at 2 goes at 7.
    std::erase_if(points_, [&](const Point& p) { return now - p.born >= time; });
    if (!emitting || !isActiveAndEnabled()) return;
    const Vector3 here = transform()->position();
    // Distance is measured from the last kept point, so slow movement adds up: at 0.04 m per call
    // and 0.1 spacing, the third call records.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::Describe(TypeInfo<TrailRenderer>& t) {
    t.Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Op("Clear", &TrailRenderer::Clear)
        .Op("SetEmitting", &TrailRenderer::SetEmitting);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        LogWarning("LineRenderer on " + name() + ": point " + std::to_string(index) + " is outside its " +
                   std::to_string(positionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    std::vector<Vector3> out = positions;
    if (!useWorldSpace)
        for (Vector3& p : out) p = transform()->TransformPoint(p);
    // Runs after the transform, so the copied first point is already in world space; two points
    // would only retrace their segment.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

void LineRenderer::Describe(TypeInfo<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

}  // namespace mm

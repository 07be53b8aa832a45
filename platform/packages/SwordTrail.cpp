/*
 * Pushes one switch, emit, to a ribbon's emitting flag. Changes go through Apply, which skips the
 * write while emit still equals the last value pushed. OnEnable forces a push, OnDisable forgets
 * the last one, and LateUpdate picks up writes made straight to the field.
 */
#include "platform/packages/SwordTrail.h"

#include "platform/core/GameObject.h"
#include "platform/render/TrailRenderer.h"

namespace mm {

TrailRenderer* SwordTrail::Target() {
    if (!trail.Alive()) trail = GetComponent<TrailRenderer>();
    return trail.Get();
}

void SwordTrail::Apply(bool force) {
    if (!force && hasApplied_ && applied_ == emit) return;
    TrailRenderer* t = Target();
    // Nothing is recorded as applied here, so LateUpdate tries again until a ribbon turns up.
    if (!t) return;
    if (emit && !t->emitting && clearOnStart) t->Clear();
    t->emitting = emit;
    applied_ = emit;
    hasApplied_ = true;
}

void SwordTrail::SetEmission(bool on) {
    emit = on;
    Apply(false);
}

void SwordTrail::OnEnable() {
    Apply(true);
}

void SwordTrail::OnDisable() {
    hasApplied_ = false;
}

void SwordTrail::LateUpdate() {
    Apply(false);
}

void SwordTrail::Describe(TypeInfo<SwordTrail>& t) {
    t.Field("trail", &SwordTrail::trail)
        .Field("emit", &SwordTrail::emit)
        .Field("clearOnStart", &SwordTrail::clearOnStart)
        .Op("SetEmission", &SwordTrail::SetEmission)
        .Op("StartTrail", &SwordTrail::StartTrail)
        .Op("StopTrail", &SwordTrail::StopTrail);
}

}  // namespace mm

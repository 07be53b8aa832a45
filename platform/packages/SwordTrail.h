#pragma once
// SwordTrail: the ribbon behind a swung blade, switched on for a swing and off after it. It drives the
// `emitting` flag of a TrailRenderer (its own object's, or a referenced one), so the attack code and the
// swing clips' events only flip one switch.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace mm {

class TrailRenderer;

/// The emission switch of a sword's trail.
class SwordTrail : public Behaviour {
public:
    Ref<TrailRenderer> trail;  ///< the ribbon; empty: the TrailRenderer on this object
    bool emit = false;         ///< the switch; the trail follows it at the latest before the frame is drawn
    bool clearOnStart = true;  ///< a new swing forgets the last one's fading points (no bridge between them)

    /// Turns the trail's emission on or off now.
    void SetEmission(bool on);
    /// SetEmission(true) / SetEmission(false), for animation events and bindings.
    void StartTrail() { SetEmission(true); }
    void StopTrail() { SetEmission(false); }
    /// True while the switch is on.
    bool isEmitting() const { return emit; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Describe(TypeInfo<SwordTrail>& t);

private:
    TrailRenderer* Target();
    // Pushes `emit` to the trail when it differs from what was pushed last, so code that sets the
    // trail's own flag directly is not overridden every frame.
    void Apply(bool force);
    bool applied_ = false;
    bool hasApplied_ = false;
};

}  // namespace mm

#pragma once
// Timed self-destruction for effects and other short-lived objects.
#include "platform/core/Component.h"

/// Destroys its object `lifetime` seconds of scaled time after creation. An object of the shared weapon
/// pool goes back to the pool instead, `lifetime` seconds after each time it is handed out, so effects
/// spawned per shot are made once and reused.
class Destroy : public mm::Behaviour {
public:
    float lifetime = 2.0f;  ///< seconds of scaled time; 0 removes the object at the end of its first frame

    void Awake() override;
    void OnEnable() override;

    static void Describe(mm::TypeInfo<Destroy>& t);
};

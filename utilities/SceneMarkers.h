#pragma once
// Components that level designers place for their values or as markers; nothing reads or runs them.
#include "platform/core/Component.h"

/// Follow-camera values kept on a scene object for designers.
class CamStats : public mm::Behaviour {
public:
    float distance = 0;         ///< distance behind the target, metres
    float height = 0;           ///< height above it, metres
    float rotationDamping = 0;  ///< yaw easing rate, per second
    float heightDamping = 0;    ///< height easing rate, per second

    static void Describe(mm::TypeInfo<CamStats>& t);
};

/// Marks a place where level content spawns objects; no fields and no behaviour.
class ObjectSpawner : public mm::Behaviour {
public:
    static void Describe(mm::TypeInfo<ObjectSpawner>& t);
};

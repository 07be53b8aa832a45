#pragma once
// A world-space sign that always turns to the camera that is drawing (health bars over enemies).
#include "platform/core/Component.h"

/// Turns its object, after everything has moved, to face the main camera (upright: yaw only by default).
class FaceCamera : public mm::Behaviour {
public:
    bool upright = true;  ///< turn about the vertical only, so the sign never tilts

    void LateUpdate() override;

    static void Describe(mm::TypeInfo<FaceCamera>& t);
};

#pragma once
// A world-space sign that always turns to the camera that is drawing (health bars over enemies).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// Turns its object, after everything has moved, to face the main camera (upright: yaw only by default).
class FaceCamera : public mm::Behaviour {
public:
    bool upright = true;  ///< turn about the vertical only, so the sign never tilts

    void LateUpdate() override;

    static void Describe(mm::TypeInfo<FaceCamera>& t);

private:
    // The last turn: the sign's offset from the camera it was made for, and the sign's transform version
    // right after it. While both hold, turning again would give the very same rotation.
    bool turned_ = false;
    mm::Vector3 turnedAway_{};
    uint64_t turnedVersion_ = 0;
};

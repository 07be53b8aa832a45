#pragma once
// Camera shake of the robot's camera rig: random offsets in the world's x-y plane for a while.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

/// Shakes its object; the chase camera or the mount return moves it back.
class ShakeObject : public mm::Behaviour {
public:
    float shakeTimer = 0;   ///< seconds of shake left
    float shakeAmount = 0;  ///< shake radius, metres

    /// Starts a shake of that radius and length, replacing one in progress.
    void ShakeCamera(float shakePower, float shakeDuration);
    void Update() override;

    /// Reads the one argument content passes for a shake, "power duration" (two numbers, blank between;
    /// the duration not negative); false when the text is not that.
    static bool ParseShake(std::string_view text, float& power, float& duration);

    static void Describe(mm::TypeInfo<ShakeObject>& t);

private:
    void ShakeCameraOp(std::string powerAndDuration);
};

/*
 * Jolts an object by a random offset each frame until a timer runs out. ShakeCamera sets radius
 * and time directly, while ShakeCameraOp gets both from one text through ParseShake and logs an
 * error instead of shaking when the text is malformed.
 */
#include "player/ShakeObject.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

using namespace mm;

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeTimer = shakeDuration;
    shakeAmount = shakePower;
}

void ShakeObject::Update() {
    // Zero still passes, so a shake of 0.05 s at 0.02 s per frame moves the object at 0.05, 0.03
    // and 0.01, then stops at -0.01.
    if (shakeTimer < 0) return;
    const Vector2 p = GlobalRandom().InsideUnitCircle();
    // Offsets add to the current position and are not undone here, so they accumulate unless
    // something else restores it.
    transform()->SetPosition(transform()->position() + Vector3{p.x * shakeAmount, p.y * shakeAmount, 0});
    shakeTimer -= Time::deltaTime();
}

bool ShakeObject::ParseShake(std::string_view text, float& power, float& duration) {
    const std::string s(text);
    const char* at = s.c_str();
    char* end = nullptr;
    const float p = std::strtof(at, &end);
    // A blank must follow the first number, which rejects "1.5x2".
    if (end == at || (*end != ' ' && *end != '\t')) return false;
    at = end;
    const float d = std::strtof(at, &end);
    if (end == at) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // strtof also accepts "inf" and "nan", hence the finite checks; the outputs are written only
    // once everything has passed.
    if (*end != '\0' || !std::isfinite(p) || !std::isfinite(d) || d < 0) return false;
    power = p;
    duration = d;
    return true;
}

void ShakeObject::ShakeCameraOp(std::string powerAndDuration) {
    float power = 0, duration = 0;
    if (!ParseShake(powerAndDuration, power, duration)) {
        LogError(name() + ": ShakeObject.ShakeCamera takes \"power duration\" (two numbers), not \"" +
                 powerAndDuration + "\"");
        return;
    }
    ShakeCamera(power, duration);
}

void ShakeObject::Describe(TypeInfo<ShakeObject>& t) {
    t.Field("shakeTimer", &ShakeObject::shakeTimer).Field("shakeAmount", &ShakeObject::shakeAmount);
    t.Op("ShakeCamera", &ShakeObject::ShakeCameraOp);
}

#include "player/ShakeObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

using namespace mm;

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeTimer = shakeDuration;
    shakeAmount = shakePower;
}

void ShakeObject::Update() {
    if (shakeTimer < 0) return;
    const Vector2 p = GlobalRandom().InsideUnitCircle();
    transform()->SetPosition(transform()->position() + Vector3{p.x * shakeAmount, p.y * shakeAmount, 0});
    shakeTimer -= Time::deltaTime();
}

void ShakeObject::Describe(TypeInfo<ShakeObject>& t) {
    t.Field("shakeTimer", &ShakeObject::shakeTimer).Field("shakeAmount", &ShakeObject::shakeAmount);
}

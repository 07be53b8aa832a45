/*
 * Reads and adjusts the clock of the current engine, and builds the waits that a routine suspends
 * on. The getters and setters keep no state of their own and go to Engine::Current() on each call.
 * The two timed waits also read that clock, turning a duration into an absolute deadline.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace mm::Time {

float deltaTime() {
    return Engine::Current().clock().deltaTime;
}
float unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return Engine::Current().clock().fixedDeltaTime;
}
void SetFixedDeltaTime(float s) {
    // Zero, negative and NaN steps all fail the comparison and fall back to 0.02.
    Engine::Current().clock().fixedDeltaTime = s > 0 ? s : 0.02f;
}
float timeScale() {
    return Engine::Current().clock().timeScale;
}
void SetTimeScale(float s) {
    Engine::Current().clock().timeScale = s < 0 ? 0 : s;
}
float time() {
    return static_cast<float>(Engine::Current().clock().time);
}
float unscaledTime() {
    return static_cast<float>(Engine::Current().clock().unscaledTime);
}
float realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().clock().unscaledTime);
}
float smoothDeltaTime() {
    return Engine::Current().clock().smoothDeltaTime;
}
int frameCount() {
    return Engine::Current().clock().frameCount;
}

}  // namespace mm::Time

namespace mm {

RoutineAwaiter WaitForSeconds(float seconds) {
    RoutineWait w{RoutineWait::Kind::ScaledSeconds};
    // The deadline is fixed when the awaiter is built, not when it is awaited: at clock time 10, a
    // wait of 0.5 ends at 10.5.
    w.until = Engine::Current().clock().time + seconds;
    return {std::move(w)};
}

RoutineAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w{RoutineWait::Kind::RealSeconds};
    w.until = Engine::Current().clock().unscaledTime + seconds;
    return {std::move(w)};
}

RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w{RoutineWait::Kind::Until};
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

RoutineAwaiter WaitForAsync(std::shared_ptr<AsyncOperation> operation) {
    RoutineWait w{RoutineWait::Kind::Async};
    w.operation = std::move(operation);
    return {std::move(w)};
}

}  // namespace mm

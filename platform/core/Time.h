#pragma once
// Time as the game reads it. The engine owns the clock; these read the current engine's.

namespace mm::Time {

/// Seconds of scaled time the current frame covers (the fixed step inside FixedUpdate).
float deltaTime();
/// Real seconds the current frame covers.
float unscaledDeltaTime();
/// Scaled seconds of one physics step (default 0.02).
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// Scale of game time: 1 normal, 0 frozen.
float timeScale();
void SetTimeScale(float scale);
/// Scaled seconds since start.
float time();
/// Real seconds since start (simulated in headless runs).
float unscaledTime();
float realtimeSinceStartup();
/// Smoothed frame time.
float smoothDeltaTime();
/// Frames since start.
int frameCount();

}  // namespace mm::Time

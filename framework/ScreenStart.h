#pragma once
// What every screen does on its first frame, in one place so the screens cannot drift apart.

/// Loads the save file into a fresh SaveData::Instance and marks the session initialised.
void InitializeSession();

/// Loads the save file once per run: does InitializeSession() only while the session is not initialised.
void LoadOnce();

/// Time scale 1; the global audio pause from GameManager::SoundOn (paused when it is off), or always
/// unpaused when applySoundSwitch is false; then LoadOnce().
void StartScreen(bool applySoundSwitch);

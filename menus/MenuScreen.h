#pragma once
// Small pieces the menu screens share: the sound switch, the phone's back key, the loading bar rule and
// reading a level number from an object name.
#include <memory>
#include <optional>
#include <string_view>

#include "framework/Scenes.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class AsyncOperation;
class GameObject;
}  // namespace mm

namespace mm::menus {

/// The global audio pause from GameManager::SoundOn: paused exactly when the sound is switched off.
void ApplySoundSwitch();

/// True when the game runs as the phone platform and its back key (the escape key) is held this frame.
bool BackKeyHeld();

/// What a loading bar shows for a load's progress: the progress, or 1 once it is at least 0.9 (the
/// last tenth is the switch to the new scene, which the bar never gets to see).
float LoadingFill(float progress);

/// The level number an object name stands for: a decimal integer ("7", "+7" or "-7"), nothing else; no
/// value for any other name (spaces, letters, an empty name, a number beyond int).
std::optional<int> ParseLevelNumber(std::string_view name);

/// The level start of the selection screens: with `loadingSequence`, the interstitial of `sequenceId` and
/// 3 s of scaled time; then the asynchronous load of `next`, kept in `async` for the loading bar.
Routine LoadNextBehindLoadingScreen(bool loadingSequence, int sequenceId, Scenes next,
                                    std::shared_ptr<AsyncOperation>& async);

/// Shows or hides a design-time object; an unset or destroyed reference throws MissingReference, which
/// ends the calling callback as a missing design-time reference does everywhere in the game.
void SetShown(const Ref<GameObject>& object, bool shown);

}  // namespace mm::menus

/*
 * Stateless helpers that finish at once, except the level start, a coroutine that spans frames and
 * shares its load operation through the caller's pointer.
 */
#include "menus/MenuScreen.h"

#include <charconv>

#include "framework/GameManager.h"
#include "framework/VKR_AdsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"

namespace mm::menus {

void ApplySoundSwitch() {
    AudioListener::SetPause(!GameManager::Instance().SoundOn);
}

bool BackKeyHeld() {
    return App().platform() == RuntimePlatform::Android && Input::GetKey(KeyCode::Escape);
}

float LoadingFill(float progress) {
    return progress >= 0.9f ? 1.0f : progress;
}

std::optional<int> ParseLevelNumber(std::string_view name) {
    // from_chars accepts a minus but no plus, so a leading plus is removed first.
    if (!name.empty() && name.front() == '+') name.remove_prefix(1);
    if (name.empty() || name.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // Parsing stops at the first foreign character: "7a" reads 7 but leaves `end` before the "a",
    // so it is refused.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

Routine LoadNextBehindLoadingScreen(bool loadingSequence, int sequenceId, Scenes next,
                                    std::shared_ptr<AsyncOperation>& async) {
    if (loadingSequence) {
        VKR_AdsManager::ShowInterstitial(sequenceId);
        co_await WaitForSeconds(3);
    }
    // `async` is a reference used after the waits, so the caller's pointer must outlive this
    // coroutine.
    async = SceneManager::LoadSceneAsync(SceneName(next));
    co_await WaitForAsync(async);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    object->SetActive(shown);
}

}  // namespace mm::menus

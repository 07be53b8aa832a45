#include "gameplay/WaterCollision.h"

#include "framework/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "player/HealthManager.h"

using namespace mm;

namespace {
template <class T>
T& Need(const GameObject& go, const char* what) {
    T* c = go.GetComponent<T>();
    if (!c) throw MissingReference(go.Path() + " has no " + what + " for WaterCollision");
    return *c;
}
}  // namespace

void WaterCollision::OnTriggerEnter(Collider& other) {
    GameObject* touched = other.gameObject();
    if (touched->CompareTag("Water")) {
        GameManager::Instance().GameLoose(0);
    } else if (touched->CompareTag("Coin")) {
        GameManager::Instance().coinsCount = SaturatingAdd(GameManager::Instance().coinsCount, 1);
        Need<AudioSource>(*gameObject(), "AudioSource").PlayOneShot(coin);
        Destroy(touched);
    } else if (touched->CompareTag("HealthPack")) {
        HealthManager& health = Need<HealthManager>(*gameObject(), "HealthManager");
        currentHealth = health.MaxHealth - health.playerHealth;
        health.playerHealth += currentHealth * kHealShare;
        health.UpdateSlider();
        Need<AudioSource>(*gameObject(), "AudioSource").PlayOneShot(hp);
        Destroy(touched);
    }
}

void WaterCollision::Describe(TypeInfo<WaterCollision>& t) {
    t.Field("coin", &WaterCollision::coin)
        .Field("hp", &WaterCollision::hp)
        .Field("currentHealth", &WaterCollision::currentHealth);
}

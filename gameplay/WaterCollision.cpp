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
// A pickup leaves play the moment it is taken: it is switched off at once and destroyed at the end of
// the frame. Every collider of a form (body, fists, feet) reports its own entry, all in the same step,
// so anything already switched off has been taken and counts no more.
void Take(GameObject& pickup) {
    pickup.SetActive(false);
    Destroy(&pickup);
}

// The level is lost with the game-over reason of this index: the loss screen names water as the cause.
constexpr int kFellIntoWater = 1;
}  // namespace

void WaterCollision::OnTriggerEnter(Collider& other) {
    GameObject* touched = other.gameObject();
    if (touched->CompareTag("Water")) {
        // Several colliders of the form reach the water one after the other; the level is lost once.
        GameManager& gm = GameManager::Instance();
        if (gm.GameStatus != "Loose") gm.GameLoose(kFellIntoWater);
    } else if (touched->CompareTag("Coin")) {
        if (!touched->activeInHierarchy()) return;
        GameManager::Instance().coinsCount = SaturatingAdd(GameManager::Instance().coinsCount, 1);
        Take(*touched);
        gameObject()->RequireComponent<AudioSource>("AudioSource for WaterCollision").PlayOneShot(coin);
    } else if (touched->CompareTag("HealthPack")) {
        if (!touched->activeInHierarchy()) return;
        HealthManager& health = gameObject()->RequireComponent<HealthManager>("HealthManager for WaterCollision");
        currentHealth = health.MaxHealth - health.playerHealth;
        health.playerHealth += currentHealth * kHealShare;
        Take(*touched);
        health.UpdateSlider();
        gameObject()->RequireComponent<AudioSource>("AudioSource for WaterCollision").PlayOneShot(hp);
    }
}

void WaterCollision::Describe(TypeInfo<WaterCollision>& t) {
    t.Field("coin", &WaterCollision::coin)
        .Field("hp", &WaterCollision::hp)
        .Field("currentHealth", &WaterCollision::currentHealth);
}

/*
 * Takes the damage sent to a player form and, at zero health, shuts the form down and reports the
 * loss. A hit goes through ApplyDamage, which updates the bar, shows the flash and starts CloseImg
 * to hide it again; the hit that empties the health goes on to Die. Two fields carry state between
 * hits: deadOnce lets the death run a single time, and flashClosingFrom_ holds the clock value of
 * the last hit that started a closing.
 */
#include "player/HealthManager.h"

#include "framework/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "player/PlayerController.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

using namespace mm;

namespace {
template <class T>
void Disable(GameObject* go) {
    if (T* b = go->GetComponent<T>()) b->SetEnabled(false);
}
}  // namespace

void HealthManager::Start() {
    player = transform();
}

void HealthManager::ApplyDamage(float Damage) {
    playerHealth -= Damage;
    UpdateSlider();
    DamagImg->SetActive(true);
    // Hits in the same frame would all close the flash at the same moment: one closing is enough.
    const double now = Engine::Current().clock().unscaledTime;
    if (now != flashClosingFrom_) {
        flashClosingFrom_ = now;
        StartCoroutine(CloseImg());
    }
    if (playerHealth <= 0 && deadOnce) Die();
}

void HealthManager::OnDisable() {
    // No frame's clock is negative, so -1 matches none, and a further hit in this same frame gets
    // its own closing.
    flashClosingFrom_ = -1;  // a closing stopped with the form is started again by the next hit
}

void HealthManager::Die() {
    // Cleared first, so that damage caused by the steps below cannot start a second death.
    deadOnce = false;
    DisableAllControlles();
    bool known = true;
    if (Car) {
        blast->SetActive(true);
    } else if (robot) {
        GameObject* form = player->gameObject();
        if (auto* a = form->GetComponent<Animator>()) a->SetTrigger("Dead");
        Disable<ThirdPersonUserControl>(form);
        Disable<ThirdPersonCharacter>(form);
        Disable<PlayerController>(form);
        for (const auto& p : bulletParticles) p->SetActive(false);
    } else if (Zebra) {
        // The animal's Animator sits on the form's first child, not on the form object as the
        // robot's does.
        if (auto* a = player->GetChild(0)->gameObject()->GetComponent<Animator>()) a->SetTrigger("Dead");
    } else {
        known = false;
    }
    // With none of Car, robot and Zebra set, the controls are still hidden but no loss is
    // reported.
    if (known) GameManager::Instance().GameLoose(0);
}

void HealthManager::UpdateSlider() {
    // The ratio is passed on unclamped: 25 of 100 gives 0.25, and -20 of 100 gives -0.2.
    playerHealthSlider->SetFillAmount(playerHealth / MaxHealth);
}

void HealthManager::DisableAllControlles() {
    for (const auto& c : disableControlles) c->SetActive(false);
}

Routine HealthManager::CloseImg() {
    co_await WaitForSecondsRealtime(kFlashSeconds);
    DamagImg->SetActive(false);
}

void HealthManager::Describe(TypeInfo<HealthManager>& t) {
    t.Field("player", &HealthManager::player)
        .Field("playerHealth", &HealthManager::playerHealth)
        .Field("MaxHealth", &HealthManager::MaxHealth)
        .Field("playerHealthSlider", &HealthManager::playerHealthSlider)
        .Field("DamagImg", &HealthManager::DamagImg)
        .Field("disableControlles", &HealthManager::disableControlles)
        .Field("blast", &HealthManager::blast)
        .Field("robot", &HealthManager::robot)
        .Field("Car", &HealthManager::Car)
        .Field("Zebra", &HealthManager::Zebra)
        .Field("bulletParticles", &HealthManager::bulletParticles)
        .Field("deadOnce", &HealthManager::deadOnce);
    t.Op("ApplyDamage", &HealthManager::ApplyDamage)
        .Op("UpdateSlider", &HealthManager::UpdateSlider)
        .Op("DisableAllControlles", &HealthManager::DisableAllControlles)
        .Op("CloseImg", &HealthManager::CloseImg);
}

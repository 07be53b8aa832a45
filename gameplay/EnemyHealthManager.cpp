/*
 * Takes damage off an enemy's health and, once none is left, runs the death for its kind: enemy
 * car, traffic vehicle, building or walker. Each of the four routines plays its own effects, sets
 * dead and ends by starting DestroyEnemy, which has the wave spawner check the kill, drops a coin
 * or health pack, waits and then takes the object away. Effects, drops and the reward text come
 * from the scene's GamePlayManager, found in Start, so Start must run before a fatal hit.
 */
#include "gameplay/EnemyHealthManager.h"

#include <string>

#include "framework/GameManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/GamePlayManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/packages/MiniMap.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace mm;

// Content that a kind of enemy needs at its death may be missing (no death effects, no minimap marker,
// no explosion, no "Dead" parameter, no collapsed look). That step is skipped with a warning and the
// rest of the death goes on, so the enemy still counts, drops and leaves.

namespace {

void Skipped(const Component& c, const std::string& what) {
    LogWarning("EnemyHealthManager on " + c.gameObject()->Path() + ": " + what + "; that step of the death is skipped");
}

template <class T>
void SwitchOff(const Component& c, const char* what) {
    if (T* b = c.GetComponent<T>())
        b->SetEnabled(false);
    else
        Skipped(c, std::string("no ") + what);
}
}  // namespace

void EnemyHealthManager::Start() {
    // The fill is a fraction: 30 health left of 120 gives 0.25. An enemy without a bar skips this.
    if (Image* bar = HB.Get()) bar->SetFillAmount(Health / TotalHealth);
    GP = FindObjectOfType<GamePlayManager>();
}

void EnemyHealthManager::ReceiveDamage(float Damage) {
    // The object stays around during the wait in DestroyEnemy; without this test a further hit
    // would run the whole death again, with a second drop.
    if (dead) return;
    Health -= Damage;
    if (Image* bar = HB.Get()) bar->SetFillAmount(Health / TotalHealth);
    if (Health > 0) return;
    // The first flag set decides, so EnemyCar outranks TrafficCar and both outrank isBuilding.
    if (EnemyCar)
        DieAsEnemyCar();
    else if (TrafficCar)
        DieAsTrafficCar();
    else if (isBuilding)
        DieAsBuilding();
    else
        DieOnFoot();
}

void EnemyHealthManager::DieAsEnemyCar() {
    DeathEffect();
    dead = true;
    RemoveMarker();
    SwitchOnExplosion();
    ScoreAward();
    StartCoroutine(DestroyEnemy());
}

// Differs from the death of an enemy car only in leaving the minimap marker alone.
void EnemyHealthManager::DieAsTrafficCar() {
    DeathEffect();
    dead = true;
    SwitchOnExplosion();
    ScoreAward();
    StartCoroutine(DestroyEnemy());
}

// A building gives no score and shows no reward text, yet it still goes through DestroyEnemy and
// so triggers the wave check and a drop like the others.
void EnemyHealthManager::DieAsBuilding() {
    SwitchOff<MeshRenderer>(*this, "MeshRenderer");
    SwitchOff<MeshCollider>(*this, "MeshCollider");
    SwitchOff<NavMeshObstacle>(*this, "NavMeshObstacle");
    if (transform()->childCount() > 0)
        transform()->GetChild(0)->gameObject()->SetActive(true);
    else
        Skipped(*this, "no first child with the collapsed look");
    AudioSource* source = GP->GetComponent<AudioSource>();
    if (!source)
        Skipped(*this, "no AudioSource beside the GamePlayManager for the collapse sound");
    else if (!destSound)
        Skipped(*this, "no destSound");
    else
        source->PlayOneShot(destSound);
    dead = true;
    StartCoroutine(DestroyEnemy());
}

void EnemyHealthManager::DieOnFoot() {
    DeathEffect();
    dead = true;
    Animator* animator = GetComponent<Animator>();
    const AnimatorController* controller = animator ? animator->runtimeController() : nullptr;
    if (controller && controller->FindParameter("Dead") >= 0)
        animator->SetBool("Dead", true);
    else
        Skipped(*this, "no Animator with the parameter \"Dead\"");
    RemoveMarker();
    ScoreAward();
    StartCoroutine(DestroyEnemy());
}

void EnemyHealthManager::DeathEffect() {
    temp = transform()->position() + Vector3::up() * kDropRaise;
    const auto& effects = GP->Effects;
    if (effects.empty()) {
        Skipped(*this, "GamePlayManager has no death Effects");
        return;
    }
    // The upper bound is exclusive: three effects give index 0, 1 or 2. An empty list has already
    // returned above, so there is at least one index to draw.
    RandEffect = GlobalRandom().Range(0, static_cast<int>(effects.size()));
    const std::shared_ptr<Prefab>& templ = effects[static_cast<size_t>(RandEffect)];
    if (!templ) {
        Skipped(*this, "death effect " + std::to_string(RandEffect) + " is not set");
        return;
    }
    effect = Instantiate(templ, temp, Quaternion::identity());
}

void EnemyHealthManager::RemoveMarker() {
    if (MiniMapMarker* marker = GetComponent<MiniMapMarker>())
        marker->RemoveMarker(true);
    else
        Skipped(*this, "no MiniMapMarker");
}

void EnemyHealthManager::SwitchOnExplosion() {
    if (GameObject* go = explosion.Get())
        go->SetActive(true);
    else
        Skipped(*this, "no explosion");
}

void EnemyHealthManager::ScoreAward() {
    // A sum past the limit of the type stays at the limit instead of wrapping round.
    GameManager::Instance().currentScore = SaturatingAdd(GameManager::Instance().currentScore, scoreReward);
    Text& text = *GP->AnimText;
    text.SetText(std::to_string(scoreReward));
    text.gameObject()->SetActive(true);
}

Routine EnemyHealthManager::DestroyEnemy() {
    // The wave check and the drop come before the wait, so neither is held up by the removal
    // delay.
    GP->gameObject()
        ->RequireComponent<Enemy_Wave_Spawner>("Enemy_Wave_Spawner beside the GamePlayManager (EnemyHealthManager.GP)")
        .Check_Wave_killed();

    // Gives 0 for a health pack or 1 for a coin.
    RandReward = GlobalRandom().Range(0, 2);
    temp = transform()->position() + Vector3::up() * kDropRaise;
    const std::shared_ptr<Prefab>& drop = RandReward == 1 ? GP->coin : GP->healthPack;
    // A missing drop template is not skipped like the optional death steps but thrown as an error.
    if (!drop)
        throw MissingReference(std::string("EnemyHealthManager: GamePlayManager.") +
                               (RandReward == 1 ? "coin" : "healthPack") + " is not set");
    reward = Instantiate(drop, temp, Enemy_Wave_Spawner::TemplateRotation(*drop));

    const float wait = TrafficCar ? 1.0f : EnemyCar ? 1.0f : isBuilding ? 3.0f : 1.0f;
    // Real time, so slow motion or a paused time scale doesn't hold the object back. A building
    // stays 3 s, the others 1 s.
    co_await WaitForSecondsRealtime(wait);

    if (TrafficCar) {
        GP->AnimText->gameObject()->SetActive(false);
        Transform* parent = transform()->parent();
        Transform* root = parent ? parent->parent() : nullptr;
        // The health sits at root/part/health, so two steps up lead to the whole vehicle. It is
        // switched off rather than destroyed, unlike the other kinds.
        if (!root)
            throw MissingReference("EnemyHealthManager: a traffic vehicle's health sits two levels below its root");
        root->gameObject()->SetActive(false);
    } else if (EnemyCar || !isBuilding) {
        GP->AnimText->gameObject()->SetActive(false);
        Destroy(gameObject());
    } else {
        // A building never showed the reward text, so there is none to hide.
        Destroy(gameObject());
    }
}

void EnemyHealthManager::Describe(TypeInfo<EnemyHealthManager>& t) {
    t.Field("dead", &EnemyHealthManager::dead)
        .Field("Health", &EnemyHealthManager::Health)
        .Field("TotalHealth", &EnemyHealthManager::TotalHealth)
        .Field("HB", &EnemyHealthManager::HB)
        .Field("EnemyCar", &EnemyHealthManager::EnemyCar)
        .Field("TrafficCar", &EnemyHealthManager::TrafficCar)
        .Field("explosion", &EnemyHealthManager::explosion)
        .Field("RandReward", &EnemyHealthManager::RandReward)
        .Field("RandEffect", &EnemyHealthManager::RandEffect)
        .Field("effect", &EnemyHealthManager::effect)
        .Field("GP", &EnemyHealthManager::GP)
        .Field("reward", &EnemyHealthManager::reward)
        .Field("temp", &EnemyHealthManager::temp)
        .Field("scoreReward", &EnemyHealthManager::scoreReward)
        .Field("isBuilding", &EnemyHealthManager::isBuilding)
        .Field("destSound", &EnemyHealthManager::destSound)
        .Op("ReceiveDamage", &EnemyHealthManager::ReceiveDamage)
        .Op("DestroyEnemy", &EnemyHealthManager::DestroyEnemy);
}

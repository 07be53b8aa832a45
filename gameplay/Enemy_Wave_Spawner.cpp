/*
 * Waves run as a chain: Spawn_Enemy_Wave creates one enemy, then SpawnDelay waits and calls it
 * again until the wave has its size. From then on deaths drive the flow, because Check_Wave_killed
 * asks EndWaveIfDone whether the next wave may be scheduled. StartWork must run first, since it
 * draws the size and sets the flags that EndWaveIfDone tests. The score itself lives in
 * GameManager and is only read or reset here, while the target comes from the GamePlayManager on
 * the same object.
 */
#include "gameplay/Enemy_Wave_Spawner.h"

#include <string>

#include "framework/GameManager.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/navigation/NavMesh.h"
#include "platform/ui/Text.h"

using namespace mm;

namespace {
int DrawWaveSize() {
    return GlobalRandom().Range(2, 5);
}  // 2, 3 or 4
}  // namespace

// Spawn_Enemy_Wave passes Instantiate a rotation along with the drawn point, so the stored one has
// to be read out of the template's JSON first.
Quaternion Enemy_Wave_Spawner::TemplateRotation(const Prefab& prefab) {
    Quaternion rotation = Quaternion::identity();
    const Json& object = prefab.object();
    const auto tf = object.find("transform");
    if (tf == object.end() || !tf->is_object() || !tf->contains("rotation")) return rotation;
    ReadContext ctx;
    ctx.file = prefab.path();
    ctx.jsonPath = "/object/transform/rotation";
    FieldCodec<Quaternion>::Read(rotation, tf->at("rotation"), ctx);
    return rotation;
}

int Enemy_Wave_Spawner::LevelTarget() const {
    const GamePlayManager* gp = GetComponent<GamePlayManager>();
    if (!gp) throw MissingReference("Enemy_Wave_Spawner: no GamePlayManager on " + gameObject()->Path());
    // Levels count from 1 and the list from 0: level 3 reads entry 2. A level of 0, or one past
    // the list, makes at() throw.
    return gp->LevelPoints.at(static_cast<size_t>(GameManager::Instance().CurrentLevel - 1));
}

void Enemy_Wave_Spawner::StartWork() {
    UpdateScore();
    RandEnemyVal = DrawWaveSize();
    started_ = true;
    creating_ = true;
    wave_.clear();
    // Called directly, so the first wave's first enemy comes without the wait that precedes later
    // waves.
    Spawn_Enemy_Wave();
}

void Enemy_Wave_Spawner::UpdateScore() {
    const int target = LevelTarget();
    scoreText->SetText("Score: " + std::to_string(GameManager::Instance().currentScore) + "/" + std::to_string(target));
}

void Enemy_Wave_Spawner::SetEnemyVal() {
    RandEnemyVal = DrawWaveSize();
}

void Enemy_Wave_Spawner::Spawn_Enemy_Wave() {
    // The search for a spawn point is bounded: at most kMaxDraws draws for this enemy, all in this
    // frame. When none succeeds (a level whose navigation mesh has no point far enough from the
    // player), the failure is logged once and the enemy is tried again on the next 8 s tick, so a
    // frame never hangs on it.
    Vector3 point;
    bool found = false;
    for (int draw = 0; draw < kMaxDraws && !found; ++draw) {
        point = RandomNavmeshLocation(kDrawRadius);
        found = !IsFailedDraw(point);
    }
    if (!found) {
        if (!searchWarned_)
            LogWarning("Enemy_Wave_Spawner: no navigation-mesh point " +
                       std::to_string(static_cast<int>(kMinSpawnDistance)) + " metres or more from the player after " +
                       std::to_string(kMaxDraws) + " draws; trying again every " +
                       std::to_string(static_cast<int>(kSpawnSeconds)) + " s");
        searchWarned_ = true;
        // enemies_spawned has not changed on this path, so a failed search delays the wave but
        // does not shorten it.
        StartCoroutine(SpawnDelay());
        return;
    }

    const GameManager& gm = GameManager::Instance();
    const std::vector<std::shared_ptr<Prefab>>* list = nullptr;
    // The modes are tested in this order, so if several flags are set the first one decides the
    // list.
    if (gm.survivalMode)
        list = &Enemy_types;
    else if (gm.busMode)
        list = &Enemy_typesBus;
    else if (gm.robotMode)
        list = &Enemy_typesRobot;
    else if (gm.warMode)
        list = &Enemy_typesWar;

    // Without a mode nothing is created and nothing counted; the equality test below then schedules
    // the next try in 8 s.
    if (list) {
        // The upper bound is exclusive, so a list of 5 gives 0 to 4. An empty list ends in an
        // exception from at() below.
        const int index = GlobalRandom().Range(0, static_cast<int>(list->size()));
        const std::shared_ptr<Prefab>& templ = list->at(static_cast<size_t>(index));
        if (!templ)
            throw MissingReference("Enemy_Wave_Spawner: enemy template " + std::to_string(index) + " is not set");
        wave_.emplace_back(Instantiate(templ, point, TemplateRotation(*templ)));
        ++enemies_spawned;
    }

    // At least, not only equal: the size is never below what was created, but a wave that somehow
    // got ahead of it must still stop.
    if (enemies_spawned >= RandEnemyVal) {
        enemies_spawned = 0;
        // Must be cleared before EndWaveIfDone, which returns at once while it is set. With a size
        // of 3, the third enemy brings the code here.
        creating_ = false;
        EndWaveIfDone();
    } else {
        StartCoroutine(SpawnDelay());
    }
}

// An enemy stops counting as soon as its dead flag is set, before its object is removed; one
// already removed is skipped. An enemy without an EnemyHealthManager counts as alive for as long
// as it exists.
int Enemy_Wave_Spawner::WaveAlive() const {
    int alive = 0;
    for (const Ref<GameObject>& ref : wave_) {
        const GameObject* enemy = ref.Get();
        if (!enemy) continue;
        const EnemyHealthManager* health = enemy->GetComponent<EnemyHealthManager>();
        if (!health || !health->dead) ++alive;
    }
    return alive;
}

void Enemy_Wave_Spawner::EndWaveIfDone() {
    if (!started_ || creating_ || WaveAlive() > 0) return;
    enemies_killed = 0;
    RandEnemyVal = DrawWaveSize();
    // Setting this before the wait also makes further deaths during it return early above. Without
    // it each of them would start another SpawnDelay, and two chains would fill the same wave.
    creating_ = true;  // from now on: the next wave, created from its first enemy 8 s later
    wave_.clear();
    StartCoroutine(SpawnDelay());
}

// The draw is a point within the radius of the player, moved to the mesh within the same radius
// again. With 80, a candidate 80 metres out can land up to 160 away, while a hit 60 metres away is
// refused as too near.
Vector3 Enemy_Wave_Spawner::RandomNavmeshLocation(float radius) {
    const Vector3 centre = Player->transform()->position();
    const Vector3 candidate = centre + GlobalRandom().InsideUnitSphere() * radius;
    const auto hit = NavMesh::SamplePosition(candidate, radius, NavMesh::AllAreas);
    if (!hit) return Vector3::zero();
    if (Vector3::Distance(hit->position, centre) < kMinSpawnDistance) return Vector3::zero();
    return hit->position;
}

Routine Enemy_Wave_Spawner::SpawnDelay() {
    co_await WaitForSeconds(kSpawnSeconds);
    Spawn_Enemy_Wave();
}

// The score is read here, not added to, so the caller must have raised it already, and must have
// set the enemy's dead flag for WaveAlive to leave it out.
void Enemy_Wave_Spawner::Check_Wave_killed() {
    ++enemies_killed;
    UpdateScore();
    GameManager& gm = GameManager::Instance();
    if (gm.currentScore >= LevelTarget()) {
        // Reset after UpdateScore, so the line keeps showing the score that won. The return skips
        // EndWaveIfDone, so this death schedules no further wave.
        gm.currentScore = 0;
        enemies_killed = 0;
        gm.TaskComplete();
        return;
    }
    EndWaveIfDone();
}

void Enemy_Wave_Spawner::Describe(TypeInfo<Enemy_Wave_Spawner>& t) {
    t.Field("Enemy_types", &Enemy_Wave_Spawner::Enemy_types)
        .Field("Enemy_typesBus", &Enemy_Wave_Spawner::Enemy_typesBus)
        .Field("Enemy_typesRobot", &Enemy_Wave_Spawner::Enemy_typesRobot)
        .Field("Enemy_typesWar", &Enemy_Wave_Spawner::Enemy_typesWar)
        .Field("Player", &Enemy_Wave_Spawner::Player)
        .Field("enemies_spawned", &Enemy_Wave_Spawner::enemies_spawned)
        .Field("enemies_killed", &Enemy_Wave_Spawner::enemies_killed)
        .Field("scoreText", &Enemy_Wave_Spawner::scoreText)
        .Field("RandEnemyVal", &Enemy_Wave_Spawner::RandEnemyVal)
        .Op("StartWork", &Enemy_Wave_Spawner::StartWork)
        .Op("UpdateScore", &Enemy_Wave_Spawner::UpdateScore)
        .Op("SetEnemyVal", &Enemy_Wave_Spawner::SetEnemyVal)
        .Op("Spawn_Enemy_Wave", &Enemy_Wave_Spawner::Spawn_Enemy_Wave)
        .Op("SpawnDelay", &Enemy_Wave_Spawner::SpawnDelay)
        .Op("Check_Wave_killed", &Enemy_Wave_Spawner::Check_Wave_killed);
}

#pragma once
// Enemy waves: 2 to 4 enemies a wave, one every 8 s, placed on the navigation mesh 70 to 160 metres from
// the player; the score line; the level reported won when the score reaches its target.
//
// A wave is over when every enemy it created is dead or gone; the next one starts 8 s later. Every
// death still counts in enemies_killed and scores, traffic and buildings included, but only the wave's
// own enemies end it, and nothing ends a wave that is still being created: so a wave never creates more
// than its size, one wave is alive at a time, and at most 4 of its enemies live at once.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
class Prefab;
class Text;
}  // namespace mm

/// Creates the enemies of a level in waves; sits beside the scene's GamePlayManager.
class Enemy_Wave_Spawner : public mm::Behaviour {
public:
    std::vector<std::shared_ptr<mm::Prefab>> Enemy_types;       ///< survival mode's enemies
    std::vector<std::shared_ptr<mm::Prefab>> Enemy_typesBus;    ///< bus mode's enemies
    std::vector<std::shared_ptr<mm::Prefab>> Enemy_typesRobot;  ///< robot mode's enemies
    std::vector<std::shared_ptr<mm::Prefab>> Enemy_typesWar;    ///< war mode's enemies
    mm::Ref<mm::GameObject> Player;                             ///< enemies are placed around it
    int enemies_spawned = 0;                                    ///< created so far in this wave
    int enemies_killed = 0;                                     ///< deaths of any kind since the last wave ended
    mm::Ref<mm::Text> scoreText;                                ///< the score line
    int RandEnemyVal = 0;                                       ///< this wave's size, 2 to 4

    /// Starts the first wave.
    void StartWork();
    /// "Score: <score>/<target>".
    void UpdateScore();
    /// Draws a new wave size.
    void SetEnemyVal();
    /// Creates one enemy and schedules the next.
    void Spawn_Enemy_Wave();
    /// A candidate spawn point, or the zero vector for a failed draw.
    mm::Vector3 RandomNavmeshLocation(float radius);
    /// Waits 8 s of scaled time, then creates the next enemy.
    mm::Routine SpawnDelay();
    /// Counts one destroyed enemy; completes the level, or schedules the next wave once this one's
    /// enemies are all down.
    void Check_Wave_killed();

    /// Enemies the current wave has created so far (kept until the next wave begins).
    int WaveCreated() const { return static_cast<int>(wave_.size()); }
    /// Enemies of the current wave still alive.
    int WaveAlive() const;

    /// Spawn-point draws per enemy before the spawner gives up until the next 8 s tick.
    static constexpr int kMaxDraws = 30;
    /// Seconds of scaled time between two enemies, and before a new wave.
    static constexpr float kSpawnSeconds = 8.0f;
    /// Spawn points lie at least this far from the player.
    static constexpr float kMinSpawnDistance = 70.0f;
    /// Radius of a spawn-point draw around the player.
    static constexpr float kDrawRadius = 80.0f;

    /// True for a draw that stands for no point: the zero vector (squared length below 1e-10).
    static bool IsFailedDraw(mm::Vector3 draw) { return draw.sqrMagnitude() < 1e-10f; }
    /// The rotation a template's root object is stored with (identity when it gives none).
    static mm::Quaternion TemplateRotation(const mm::Prefab& prefab);

    static void Describe(mm::TypeInfo<Enemy_Wave_Spawner>& t);

private:
    // The level's score target from the GamePlayManager beside this component.
    int LevelTarget() const;
    // Ends the wave when it is fully created and none of its enemies lives: the next begins in 8 s.
    void EndWaveIfDone();
    bool searchWarned_ = false;                  // the failed spawn-point search was logged
    bool started_ = false;                       // StartWork has run: waves follow one another
    bool creating_ = false;                      // a wave is being created (or about to be, after its 8 s)
    std::vector<mm::Ref<mm::GameObject>> wave_;  // the enemies the current wave created
};

// Enemy waves: the first enemy at StartWork, 8 s between enemies, wave sizes, the next wave 8 s after
// the last kill, the score line and the level's target, the mode lists, spawn points on a real
// navigation mesh 70 to 160 metres from the player, and the bounded spawn-point search.
#include <algorithm>
#include <set>
#include <vector>

#include "EnemyFixture.h"

namespace enemytest {
namespace {

// Lets the spawner run on simulated time and checks the scene it leaves behind. StartWork creates
// the first enemy, RunSeconds advances the ticks that bring later ones, and Check_Wave_killed
// receives the kills, called by hand or through an enemy's own death. The ground and a mode flag
// must be in place before a spawn can succeed, so the constructor sets both. The derived death
// fixture swaps in a mortal enemy, and the small-mesh tests start from the bare base fixture to
// choose their own ground.
class EnemyWaveTest : public EnemyTest {
protected:
    EnemyWaveTest() {
        BuildGround(340);
        GameManager::Instance().survivalMode = true;
    }
};

TEST_F(EnemyWaveTest, WaveIsCreatedOneEnemyEvery8SecondsThenStops) {
    spawner->StartWork();
    const int size = spawner->RandEnemyVal;
    // A size below 2 would make the run time computed from it further down negative, so the test
    // stops here instead of going on.
    ASSERT_GE(size, 2);
    ASSERT_LE(size, 4);
    EXPECT_EQ(EnemiesAlive(), 1) << "the first enemy comes at once";
    EXPECT_EQ(scoreText->text, "Score: 0/100");

    // The checks at 7.9 s and 8.1 s close in on the 8 s interval from both sides.
    RunSeconds(7.9);
    EXPECT_EQ(EnemiesAlive(), 1);
    RunSeconds(0.2);
    EXPECT_EQ(EnemiesAlive(), 2) << "the second 8 s later";
    // The clock stands at 8.1 s. With a size of 4 this adds 16.1 s and passes the ticks at 16 and
    // 24; with a size of 2 it adds only 0.1 s, as nothing more is due.
    RunSeconds(8.0 * (size - 2) + 0.1);
    EXPECT_EQ(EnemiesAlive(), size);
    // The counter falls back to 0 when the wave reaches its size, so 0 does not mean that nothing
    // was created.
    EXPECT_EQ(spawner->enemies_spawned, 0) << "the wave is complete";
    RunSeconds(40);
    EXPECT_EQ(EnemiesAlive(), size) << "no enemy before the wave is destroyed";

    for (mm::GameObject* e : Named("Enemy")) {
        const float d = mm::Vector3::Distance(e->transform()->position(), player->transform()->position());
        EXPECT_GE(d, 70.0f);
        EXPECT_LE(d, 160.0f);
        // An enemy created with no rotation would face +Z, about 1.41 away from this vector, so
        // the check tells the two apart.
        EXPECT_LT(mm::Vector3::Distance(e->transform()->forward(), {1, 0, 0}), 1e-3f) << "the template's own rotation";
        EXPECT_EQ(e->transform()->parent(), nullptr);
    }
}

TEST_F(EnemyWaveTest, WaveSizesAreTwoToFour) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        spawner->SetEnemyVal();
        seen.insert(spawner->RandEnemyVal);
    }
    // Comparing whole sets checks the range and also that each size turns up. With equally likely
    // sizes, 200 draws practically cannot miss one.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(EnemyWaveTest, NextWaveStarts8SecondsAfterTheLastKill) {
    spawner->StartWork();
    spawner->RandEnemyVal = 2;  // a wave of two
    RunSeconds(8.1);
    ASSERT_EQ(EnemiesAlive(), 2);
    ASSERT_EQ(spawner->enemies_spawned, 0);

    std::vector<mm::GameObject*> wave = Named("Enemy");
    // The enemy is gone from the scene before its kill is reported. The call alone does not end a
    // wave, as the test with other kills shows, so keep this order.
    engine.DestroyImmediate(wave[0]);
    spawner->Check_Wave_killed();
    RunSeconds(10);
    EXPECT_EQ(EnemiesAlive(), 1) << "one kill of two starts nothing";
    engine.DestroyImmediate(wave[1]);
    spawner->Check_Wave_killed();
    // The last kill ends the wave: the kill counter restarts and a new size is drawn at that
    // moment, not when the next wave begins.
    EXPECT_EQ(spawner->enemies_killed, 0);
    const int next = spawner->RandEnemyVal;
    EXPECT_GE(next, 2);
    EXPECT_LE(next, 4);
    // The second kill falls at 18.1 s. Reaching 26.0 s with no enemy, past the multiple of 8 at 24
    // s, proves that the wait is counted from the kill and not from StartWork.
    RunSeconds(7.9);
    EXPECT_EQ(EnemiesAlive(), 0);
    RunSeconds(0.2);
    EXPECT_EQ(EnemiesAlive(), 1) << "the next wave's first enemy 8 s after the second kill";
}

/// Waves whose enemies die the real way (their own health, the death steps, removal 1 s later).
class EnemyWaveDeathTest : public EnemyWaveTest {
protected:
    EnemyWaveDeathTest() {
        // With 10 health a single ReceiveDamage(10) kills. The reward of 0 keeps the score away
        // from the level's target, since completing the level would also reset the kill counter.
        enemy = WritePrefab("Mortal", R"({ "name": "Enemy", "tag": "Enemy", "components": [
            { "type": "EnemyHealthManager", "Health": 10, "TotalHealth": 10, "scoreReward": 0 } ] })");
        spawner->Enemy_types = {enemy};
    }
    /// Enemies of the waves still alive (dying ones stay in the scene for a second).
    std::vector<EnemyHealthManager*> Living() const {
        // Built anew on each call. The pointers must not be kept over a longer run, because a dead
        // enemy leaves the scene after a second.
        std::vector<EnemyHealthManager*> out;
        for (mm::GameObject* e : Named("Enemy"))
            if (auto* h = e->GetComponent<EnemyHealthManager>(); h && !h->dead) out.push_back(h);
        return out;
    }
    /// A traffic vehicle or a building destroyed: it counts, but it is not one of the wave's enemies.
    void OtherKill() { spawner->Check_Wave_killed(); }
};

TEST_F(EnemyWaveDeathTest, OtherKillsWhileAWaveIsCreatedNeitherEndItNorMakeItGrow) {
    spawner->StartWork();
    spawner->RandEnemyVal = 4;
    for (int i = 0; i < 6; ++i) OtherKill();  // more than the wave's size, before its second enemy
    EXPECT_EQ(spawner->enemies_killed, 6) << "every kind counts";
    RunSeconds(8.0 * 3 + 0.1);
    // WaveCreated still reads 4 once the wave is complete, whereas enemies_spawned has already
    // gone back to 0.
    EXPECT_EQ(spawner->WaveCreated(), 4);
    RunSeconds(60);
    EXPECT_EQ(EnemiesAlive(), 4) << "the wave stops at its size and no other wave has begun";
    for (int i = 0; i < 3; ++i) OtherKill();
    RunSeconds(20);
    EXPECT_EQ(EnemiesAlive(), 4) << "only the wave's own enemies end it";

    // The list is taken once, before the first hit. Those already hit stay in the scene for a
    // second, so the remaining pointers hold while the loop runs.
    for (EnemyHealthManager* h : Living()) h->ReceiveDamage(10);
    EXPECT_EQ(spawner->enemies_killed, 0) << "the wave is over";
    RunSeconds(7.9);
    EXPECT_EQ(Living().size(), 0u);
    RunSeconds(0.2);
    EXPECT_EQ(Living().size(), 1u) << "the next wave 8 s after the last of them died";
}

// Until its third enemy the wave has stretches with nobody alive, at 0.1 s and again at 8.2 s.
// Neither may count as its end, because the wave is not fully created yet.
TEST_F(EnemyWaveDeathTest, AWaveKilledWhileItIsCreatedEndsWithItsLastEnemy) {
    spawner->StartWork();
    spawner->RandEnemyVal = 3;
    RunSeconds(0.1);
    // at() throws when no enemy is alive, so a missing spawn shows up as a failed test instead of
    // an invalid access.
    Living().at(0)->ReceiveDamage(10);  // the first dies before the second comes
    RunSeconds(8.1);
    Living().at(0)->ReceiveDamage(10);
    RunSeconds(8.0);
    ASSERT_EQ(Living().size(), 1u) << "the third and last";
    RunSeconds(30);
    EXPECT_EQ(Living().size(), 1u) << "no new wave while it lives";
    Living().at(0)->ReceiveDamage(10);
    RunSeconds(8.1);
    EXPECT_EQ(Living().size(), 1u) << "the next wave's first enemy";
    EXPECT_EQ(spawner->WaveCreated(), 1);
}

TEST_F(EnemyWaveDeathTest, LongFightsKeepEveryWaveToItsSizeAndFewEnemiesAlive) {
    // A long fight in which the player kills wave enemies and traffic at random moments, in bursts and
    // in quiet spells, also while waves are still being created.
    gp->LevelPoints = {1000000};
    mm::Random dice;
    // A fixed seed makes the fight repeat exactly, so a failure can be reproduced.
    dice.Seed(11);
    spawner->StartWork();
    int largestWave = 0, mostAlive = 0, waves = 0, lastCreated = 0;
    for (int second = 0; second < 3000; ++second) {
        RunSeconds(1);
        const int created = spawner->WaveCreated();
        // Within a wave the count only grows, so a drop marks a new one. A full wave has at least
        // 2 and the next starts again at 1, with 8 s between enemies, so one sample per second is
        // enough to see it.
        if (created < lastCreated) ++waves;
        lastCreated = created;
        largestWave = std::max(largestWave, created);
        // The count and the size have to change together at a wave's end: a new size of 2 beside
        // an old count of 4 would fail here.
        EXPECT_LE(created, spawner->RandEnemyVal) << "at " << second << " s";
        mostAlive = std::max(mostAlive, static_cast<int>(Living().size()));
        // Every third minute is a burst: second 200 lies in minute 3 and counts, second 70 lies in
        // minute 1 and does not.
        const bool burst = (second / 60) % 3 == 0;
        // The upper bound is excluded, as the index draw below relies on, so a wave enemy is hit
        // in one second out of 2 during a burst and one out of 6 otherwise.
        if (dice.Range(0, burst ? 2 : 6) == 0)
            if (std::vector<EnemyHealthManager*> living = Living(); !living.empty())
                living[static_cast<size_t>(dice.Range(0, static_cast<int>(living.size())))]->ReceiveDamage(10);
        if (dice.Range(0, burst ? 3 : 10) == 0) OtherKill();
    }
    EXPECT_LE(largestWave, 4);
    EXPECT_LE(mostAlive, 4);
    EXPECT_GT(waves, 50) << "the waves went on";
}

TEST_F(EnemyWaveTest, ScoreTargetCompletesTheLevel) {
    struct Case {
        const char* name;
        int level;
        int score;
        bool completes;
        const char* line;
    };
    const Case cases[] = {
        {"one short of the target", 1, 99, false, "Score: 99/100"},
        {"exactly the target", 1, 100, true, "Score: 100/100"},
        {"past the target", 1, 130, true, "Score: 130/100"},
        {"second level's target", 2, 249, false, "Score: 249/250"},
        {"second level reached", 2, 250, true, "Score: 250/250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = GameManager::Instance();
        gm.CurrentLevel = c.level;
        gm.currentScore = c.score;
        gm.Objectives = 1;
        // With a size of 3 a single kill cannot finish the wave, so a counter back at 0 can only
        // come from the completed level.
        spawner->RandEnemyVal = 3;
        spawner->enemies_killed = 0;
        spawner->Check_Wave_killed();
        // The text is written from the score before the reset: 130 still shows as "Score: 130/100"
        // although currentScore is already 0.
        EXPECT_EQ(scoreText->text, c.line) << "the line keeps the score that was reached";
        EXPECT_EQ(gm.Objectives, c.completes ? 0 : 1) << "TaskComplete";
        EXPECT_EQ(gm.currentScore, c.completes ? 0 : c.score);
        EXPECT_EQ(spawner->enemies_killed, c.completes ? 0 : 1);
    }
}

TEST_F(EnemyWaveTest, TheFirstModeFlagChoosesTheList) {
    auto bus = WritePrefab("Bus", R"({ "name": "Bus" })");
    auto robot = WritePrefab("Robot", R"({ "name": "Robot" })");
    auto war = WritePrefab("War", R"({ "name": "War" })");
    spawner->Enemy_typesBus = {bus};
    spawner->Enemy_typesRobot = {robot};
    spawner->Enemy_typesWar = {war};
    struct Case {
        const char* name;
        bool survival, busMode, robotMode, warMode;
        const char* created;
    };
    const Case cases[] = {
        {"survival", true, false, false, false, "Enemy"},        {"bus", false, true, false, false, "Bus"},
        {"robot", false, false, true, false, "Robot"},           {"war", false, false, false, true, "War"},
        {"survival and bus", true, true, false, false, "Enemy"}, {"bus and war", false, true, false, true, "Bus"},
        {"robot and war", false, false, true, true, "Robot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = GameManager::Instance();
        gm.survivalMode = c.survival;
        gm.busMode = c.busMode;
        gm.robotMode = c.robotMode;
        gm.warMode = c.warMode;
        spawner->RandEnemyVal = 1;  // one enemy, nothing scheduled after it
        spawner->Spawn_Enemy_Wave();
        EXPECT_EQ(Named(c.created).size(), 1u);
        // All four names are cleared, not just the expected one, so a wrong pick in one case
        // cannot be counted in the next.
        for (const char* n : {"Enemy", "Bus", "Robot", "War"})
            for (mm::GameObject* go : Named(n)) engine.DestroyImmediate(go);
    }
}

TEST_F(EnemyWaveTest, WithoutAModeNothingIsCreatedAndTheSpawnerRetriesEvery8Seconds) {
    GameManager::Instance().survivalMode = false;
    spawner->StartWork();
    RunSeconds(40);
    EXPECT_EQ(EnemiesAlive(), 0);
    EXPECT_EQ(spawner->enemies_spawned, 0) << "nothing counted";
    GameManager::Instance().survivalMode = true;  // the next tick finds a list
    // Slightly more than one interval, so a tick falls inside it wherever the 40 s run ended.
    RunSeconds(8.1);
    EXPECT_EQ(EnemiesAlive(), 1);
}

TEST_F(EnemyWaveTest, PauseHaltsTheWait) {
    spawner->StartWork();
    mm::Time::SetTimeScale(0);
    // Frames go on but game time stands still. Unpaused, 30 s would have passed the ticks at 8, 16
    // and 24.
    RunSeconds(30);
    EXPECT_EQ(EnemiesAlive(), 1);
    mm::Time::SetTimeScale(1);
    RunSeconds(8.1);
    EXPECT_EQ(EnemiesAlive(), 2);
}

TEST_F(EnemyWaveTest, DrawsLandOnTheMeshBetween70And160UnitsOrFail) {
    struct Case {
        const char* name;
        mm::Vector3 player;
    };
    const Case cases[] = {{"player at the centre", {0, 0, 0}}, {"player near an edge", {120, 0, -60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform()->SetPosition(c.player);
        int accepted = 0;
        for (int i = 0; i < 400; ++i) {
            const mm::Vector3 p = spawner->RandomNavmeshLocation(80);
            // A failed draw comes back as the zero vector. For the player at the centre the origin
            // is nearer than 70 metres, so it could not be a real result.
            if (p == mm::Vector3::zero()) continue;
            ++accepted;
            const float d = mm::Vector3::Distance(p, c.player);
            EXPECT_GE(d, 70.0f);
            EXPECT_LE(d, 160.0f);
            // Half of the 340 metre ground. It matters for the second case, where 120 + 160 would
            // reach x = 280, far off the mesh.
            EXPECT_LE(std::abs(p.x), 170.0f);
            EXPECT_LE(std::abs(p.z), 170.0f);
            EXPECT_LT(std::abs(p.y), 1.0f) << "on the ground";
        }
        EXPECT_GT(accepted, 0);
        EXPECT_LT(accepted, 400) << "near draws fail";
    }
}

TEST(EnemyWaveDraw, ZeroVectorMeansAFailedDraw) {
    struct Case {
        mm::Vector3 draw;
        bool failed;
    };
    // The tolerance lies between about 7e-6, the length of the third draw, and 1e-4, which already
    // counts as a real point.
    const Case cases[] = {
        {{0, 0, 0}, true},      {{1e-6f, 0, 0}, true}, {{0, -5e-6f, 5e-6f}, true},
        {{1e-4f, 0, 0}, false}, {{0, 0, -90}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Enemy_Wave_Spawner::IsFailedDraw(c.draw), c.failed) << c.draw.x << "," << c.draw.y << "," << c.draw.z;
}

class EnemyWaveSmallMeshTest : public EnemyTest {};

TEST_F(EnemyWaveSmallMeshTest, SearchIsBoundedWarnsOnceAndRetriesOnTheNextTick) {
    // The ground reaches 20 metres to each side, so even its corners are only about 28 metres from
    // the centre.
    BuildGround(40);  // nothing on it lies 70 metres from the player
    GameManager::Instance().survivalMode = true;
    spawner->StartWork();
    EXPECT_EQ(EnemiesAlive(), 0);
    RunSeconds(25);  // three more ticks
    EXPECT_EQ(EnemiesAlive(), 0);
    // Four searches have failed by now, the one in StartWork and those at 8, 16 and 24 s, yet the
    // log holds a single warning.
    EXPECT_EQ(log.Count("no navigation-mesh point"), 1) << "warned once";

    BuildGround(340);  // the level grows: the next tick succeeds
    RunSeconds(8.1);
    EXPECT_EQ(EnemiesAlive(), 1);
}

TEST_F(EnemyWaveSmallMeshTest, WithoutAMeshNoEnemyIsCreated) {
    GameManager::Instance().survivalMode = true;
    spawner->StartWork();
    // Long enough for the ticks at 8 and 16 s. A mesh that does not exist is handled like one
    // without a fitting point: the same single warning and another try.
    RunSeconds(17);
    EXPECT_EQ(EnemiesAlive(), 0);
    EXPECT_EQ(log.Count("no navigation-mesh point"), 1);
}

}  // namespace
}  // namespace enemytest

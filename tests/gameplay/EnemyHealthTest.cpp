// Enemy health and death: damage and the bar, the death steps of each kind (effect, score and floating
// text, minimap marker, explosion, "Dead", collapse, drop, the wave's count, the real-time wait, then
// destruction or the vehicle's root switched off), the second hit ignored, and missing content skipped.
#include "EnemyFixture.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/packages/MiniMap.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace enemytest {
namespace {

// Selects which flags and parts Make gives the target and which checks apply after its death.
// OnFoot is the kind with none of the three kind flags set.
enum class Kind { OnFoot, EnemyCar, TrafficCar, Building };

/// What one enemy of a kind is made of.
struct Enemy {
    // Parts a kind lacks stay null, and the tests branch on that. After the removal wait these
    // plain pointers may dangle, so tests keep a Ref to ask whether the root is alive.
    mm::GameObject* root = nullptr;  // the object that goes away (the vehicle's root for traffic)
    EnemyHealthManager* health = nullptr;
    mm::GameObject* explosion = nullptr;
    mm::GameObject* collapsed = nullptr;
    mm::MiniMapMarker* marker = nullptr;
    mm::Animator* animator = nullptr;
};

// Adds a minimap to the scene EnemyTest built and makes targets on demand. A test calls Make,
// hurts the target through ReceiveDamage, then reads the results from the shared spawner,
// GameManager and GamePlayManager.
class EnemyHealthTest : public EnemyTest {
protected:
    EnemyHealthTest() {
        mm::GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<mm::Canvas>();
        canvas->AddComponent<mm::RectTransform>();
        mm::GameObject* panel = engine.CreateObject("Map");
        panel->transform()->SetParent(canvas->transform(), false);
        panel->AddComponent<mm::RectTransform>()->sizeDelta = {200, 200};
        map = panel->AddComponent<mm::MiniMap>();
        map->SetTarget(player);
        spawner->RandEnemyVal = 4;
        GameManager::Instance().CurrentLevel = 1;
    }

    /// An enemy of the kind at (5, 0, 5) with everything its death needs, its first frame run.
    Enemy Make(Kind kind, float health = 50, int score = 10) {
        Enemy e;
        mm::GameObject* go = engine.CreateObject("Target");
        e.root = go;
        if (kind == Kind::TrafficCar) {
            // The health sits two levels below the vehicle's root.
            e.root = engine.CreateObject("Traffic");
            // The chain is Traffic, Body, Target. It is joined while all three stand at the
            // origin, so moving the root afterwards carries the health object to (5, 0, 5) too.
            mm::GameObject* body = engine.CreateObject("Body");
            body->transform()->SetParent(e.root->transform());
            go->transform()->SetParent(body->transform());
        }
        e.root->transform()->SetPosition({5, 0, 5});
        e.health = go->AddComponent<EnemyHealthManager>();
        e.health->Health = health;
        e.health->TotalHealth = health;
        e.health->scoreReward = score;
        e.health->EnemyCar = kind == Kind::EnemyCar;
        e.health->TrafficCar = kind == Kind::TrafficCar;
        e.health->isBuilding = kind == Kind::Building;
        if (kind == Kind::OnFoot || kind == Kind::EnemyCar) e.marker = go->AddComponent<mm::MiniMapMarker>();
        if (kind == Kind::OnFoot) {
            e.animator = go->AddComponent<mm::Animator>();
            e.animator->SetController(EnemyController());
        }
        if (kind == Kind::EnemyCar || kind == Kind::TrafficCar) {
            e.explosion = engine.CreateObject("Explosion");
            e.explosion->SetActive(false);
            e.health->explosion = e.explosion;
        }
        if (kind == Kind::Building) {
            go->AddComponent<mm::MeshRenderer>();
            go->AddComponent<mm::MeshCollider>();
            go->AddComponent<mm::NavMeshObstacle>();
            e.collapsed = engine.CreateObject("Collapsed");
            // The collapsed look is found by its place as the first child, as the "no first child"
            // warning below shows, so no other child may be attached before it.
            e.collapsed->transform()->SetParent(go->transform(), false);
            e.collapsed->SetActive(false);
            e.health->destSound = mm::AudioClip::Tone(440, 0.5f, 0.5f);
        }
        RunSeconds(0.02);
        return e;
    }
    int Drops() const { return static_cast<int>(Named("Coin").size() + Named("HealthPack").size()); }
    mm::GameObject* FloatingText() const { return gp->AnimText->gameObject(); }

    mm::MiniMap* map = nullptr;
};

// Runs the four kinds through one shared scene, so each round resets the counters and ends by
// clearing pickups and effects. The checks come in two stages: what ReceiveDamage does at once,
// then what the removal wait does.
TEST_F(EnemyHealthTest, EachKindDiesInItsOwnSteps) {
    struct Case {
        const char* name;
        Kind kind;
        bool effect;
        bool scores;
        float wait;  // seconds of real time before the removal
    };
    const Case cases[] = {
        {"enemy on foot", Kind::OnFoot, true, true, 1},
        {"enemy vehicle", Kind::EnemyCar, true, true, 1},
        {"traffic vehicle", Kind::TrafficCar, true, true, 1},
        {"building", Kind::Building, false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scoring kill makes this 30, well under the level target of 100, so no level completion
        // resets the score before it is checked.
        GameManager::Instance().currentScore = 20;
        spawner->enemies_killed = 0;
        // Shown beforehand for a building and hidden for the rest, so the later checks can tell a
        // text left alone from one shown and then hidden.
        FloatingText()->SetActive(c.kind == Kind::Building);  // a building leaves the text alone
        Enemy e = Make(c.kind);
        mm::Ref<mm::GameObject> root = e.root;
        const int markersBefore = map->markerCount();
        const size_t effectsBefore = Named("DeathEffect").size();

        e.health->ReceiveDamage(30);
        EXPECT_FALSE(e.health->dead) << "still alive at 20";
        e.health->ReceiveDamage(20);  // exactly 0 kills
        mm::Time::SetTimeScale(0);    // a pause does not hold the removal
        EXPECT_TRUE(e.health->dead);

        EXPECT_EQ(Named("DeathEffect").size() - effectsBefore, c.effect ? 1u : 0u);
        if (c.effect) {
            // The target stands at (5, 0, 5), so the effect appears 2 above it. RandEffect can
            // only be 0 because Effects holds one prefab.
            EXPECT_EQ(e.health->effect->transform()->position(), mm::Vector3(5, 2, 5));
            EXPECT_EQ(e.health->RandEffect, 0);
        }
        EXPECT_EQ(GameManager::Instance().currentScore, c.scores ? 30 : 20);
        EXPECT_TRUE(FloatingText()->activeSelf());
        if (c.scores) {
            EXPECT_EQ(gp->AnimText->text, "10");
        }
        if (e.marker) {
            EXPECT_EQ(map->markerCount(), markersBefore - 1) << "marker removed at once";
            EXPECT_FALSE(e.marker->onMap());
        }
        if (e.explosion) {
            EXPECT_TRUE(e.explosion->activeSelf());
        }
        if (e.animator) {
            EXPECT_TRUE(e.animator->GetBool("Dead"));
        }
        // The building object itself stays active through its wait, since the collapsed child
        // would vanish with it; only its renderer, collider and obstacle are switched off.
        if (c.kind == Kind::Building) {
            EXPECT_FALSE(e.health->GetComponent<mm::MeshRenderer>()->enabled());
            EXPECT_FALSE(e.health->GetComponent<mm::MeshCollider>()->enabled());
            EXPECT_FALSE(e.health->GetComponent<mm::NavMeshObstacle>()->enabled());
            EXPECT_TRUE(e.collapsed->activeSelf());
            EXPECT_TRUE(manager->GetComponent<mm::AudioSource>()->isPlaying()) << "collapse sound";
        }
        EXPECT_EQ(spawner->enemies_killed, 1) << "every kind counts";
        EXPECT_EQ(Drops(), 1) << "every kind drops a pickup";
        ASSERT_TRUE(e.health->reward.Alive());
        EXPECT_EQ(e.health->reward->transform()->position(), mm::Vector3(5, 2, 5));
        EXPECT_EQ(e.health->reward->name, e.health->RandReward == 1 ? "Coin" : "HealthPack");

        // Brackets the removal time: for a wait of 1 the target is still there at 0.9 s and gone
        // by 1.1 s, all with the time scale at 0.
        RunSeconds(c.wait - 0.1);
        EXPECT_TRUE(root.Alive());
        EXPECT_TRUE(root->activeSelf());
        RunSeconds(0.2);
        if (c.kind == Kind::TrafficCar) {
            ASSERT_TRUE(root.Alive()) << "a traffic vehicle is not destroyed";
            EXPECT_FALSE(root->activeSelf()) << "its root is switched off";
        } else {
            EXPECT_FALSE(root.Alive());
        }
        EXPECT_EQ(FloatingText()->activeSelf(), c.kind == Kind::Building);

        mm::Time::SetTimeScale(1);
        // Drops counts the whole scene, so a leftover pickup would make the next round find two.
        // Named returns its own list, which stays intact while the objects go.
        for (const char* n : {"Coin", "HealthPack", "DeathEffect"})
            for (mm::GameObject* go : Named(n)) engine.DestroyImmediate(go);
    }
}

// Follows Health through one life: 80, then 50 after 30 damage, 120 after -70, and -30 after 150.
// Both hits after that leave it at -30.
TEST_F(EnemyHealthTest, DamageMovesTheBarAndLaterHitsAreIgnored) {
    Enemy e = Make(Kind::OnFoot, 100);
    mm::Image* bar = engine.CreateObject("Bar")->AddComponent<mm::Image>();
    bar->SetFillAmount(0);
    e.health->HB = bar;
    e.health->Health = 80;
    // Make has already run the first frame, before the bar was attached, so Start is called by
    // hand; 80 of 100 fills 0.8.
    e.health->Start();  // the first frame sets the bar
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    e.health->ReceiveDamage(30);
    EXPECT_FLOAT_EQ(e.health->Health, 50);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    e.health->ReceiveDamage(-70);  // not clamped
    EXPECT_FLOAT_EQ(e.health->Health, 120);

    // The message as senders send it: a whole number, no receiver required.
    e.health->gameObject()->SendMessage("ReceiveDamage", mm::Arg(150), false);
    EXPECT_TRUE(e.health->dead);
    e.health->ReceiveDamage(500);  // the same frame: nothing more happens
    e.health->gameObject()->SendMessage("ReceiveDamage", mm::Arg(5), false);
    EXPECT_FLOAT_EQ(e.health->Health, -30);
    EXPECT_EQ(GameManager::Instance().currentScore, 10) << "scored once";
    EXPECT_EQ(spawner->enemies_killed, 1) << "counted once";
    EXPECT_EQ(Drops(), 1) << "dropped once";
}

// 90 + 10 reaches level 1's target of 100, the first entry of LevelPoints. No frame runs between
// the hit and the checks, so the objective and the score reset must happen inside ReceiveDamage.
TEST_F(EnemyHealthTest, KillThatReachesTheTargetCompletesTheLevelInTheSameCall) {
    GameManager& gm = GameManager::Instance();
    gm.currentScore = 90;
    gm.Objectives = 1;
    Enemy e = Make(Kind::EnemyCar, 10, 10);
    e.health->ReceiveDamage(10);
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(gm.currentScore, 0);
    // Still shows the full score although currentScore is back at 0, so the reset must not rewrite
    // this line.
    EXPECT_EQ(scoreText->text, "Score: 100/100");
}

// Each kill has its own one-second wait, and both act on the same text. The first ends at 1.0 s,
// so at 1.1 s the text is hidden although the second kill's wait would run to 1.5 s.
TEST_F(EnemyHealthTest, TwoQuickKillsShareTheFloatingText) {
    Enemy a = Make(Kind::OnFoot, 10, 10);
    Enemy b = Make(Kind::OnFoot, 10, 25);
    a.health->ReceiveDamage(10);
    RunSeconds(0.5);
    b.health->ReceiveDamage(10);
    EXPECT_EQ(gp->AnimText->text, "25");
    RunSeconds(0.6);
    EXPECT_FALSE(FloatingText()->activeSelf()) << "hidden 1 s after the earlier kill";
}

TEST_F(EnemyHealthTest, TrafficVehicleSwitchedOnAgainStaysDead) {
    Enemy e = Make(Kind::TrafficCar, 10);
    e.health->ReceiveDamage(10);
    RunSeconds(1.2);
    ASSERT_FALSE(e.root->activeSelf());
    e.root->SetActive(true);
    // The dead flag outlives the root being switched off and on, so this hit adds no score and no
    // count.
    e.health->ReceiveDamage(10);
    EXPECT_EQ(spawner->enemies_killed, 1);
    EXPECT_EQ(GameManager::Instance().currentScore, 10);
}

TEST_F(EnemyHealthTest, MissingContentSkipsItsStepAndTheDeathGoesOn) {
    struct Case {
        const char* name;
        Kind kind;
        // Removes one piece of content after Make has run the first frame. The lambdas capture
        // nothing, so they convert to a plain function pointer and get the manager as an argument.
        void (*strip)(Enemy&, GamePlayManager&);
        const char* warning;
    };
    const Case cases[] = {
        {"no death effects", Kind::OnFoot, [](Enemy&, GamePlayManager& gp) { gp.Effects.clear(); }, "no death Effects"},
        {"no minimap marker", Kind::OnFoot, [](Enemy& e, GamePlayManager&) { mm::DestroyImmediate(e.marker); },
         "no MiniMapMarker"},
        {"no \"Dead\" parameter", Kind::OnFoot, [](Enemy& e, GamePlayManager&) { e.animator->SetController(nullptr); },
         "parameter \"Dead\""},
        {"no explosion", Kind::EnemyCar, [](Enemy& e, GamePlayManager&) { mm::DestroyImmediate(e.explosion); },
         "no explosion"},
        {"no collapsed look", Kind::Building, [](Enemy& e, GamePlayManager&) { mm::DestroyImmediate(e.collapsed); },
         "no first child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case empties this list, so it is refilled for each round. The score is left to
        // add up: four scoring kills reach 40, still below 100.
        gp->Effects = {effectPrefab};
        spawner->enemies_killed = 0;
        Enemy e = Make(c.kind, 10);
        mm::Ref<mm::GameObject> root = e.root;
        c.strip(e, *gp);
        e.health->ReceiveDamage(10);
        EXPECT_TRUE(log.Contains(mm::LogLevel::Warning, c.warning));
        EXPECT_TRUE(e.health->dead);
        EXPECT_EQ(spawner->enemies_killed, 1);
        EXPECT_TRUE(e.health->reward.Alive());
        // Outlasts the longest wait, the building's 3 s, so one figure serves the one-second kinds
        // too. No traffic vehicle is among the cases, as its root would not be destroyed.
        RunSeconds(3.2);
        EXPECT_FALSE(root.Alive()) << "removed all the same";
    }
}

}  // namespace
}  // namespace enemytest

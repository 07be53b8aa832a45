// What a player form touches (water, coins, health packs) and the contact trigger that crushes enemies
// and throws loose bodies away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/CollisionCheck.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/WaterCollision.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "player/HealthManager.h"

using namespace mm;

namespace {

/// An enemy's health that only records the damage reaching it (its own death rules are not run).
class CrushProbe : public EnemyHealthManager {
public:
    std::vector<float> received;
    // Left empty so that the base class's start-up does not run when a test runs frames.
    void Start() override {}
    void ReceiveDamage(float amount) { received.push_back(amount); }
    // Binds the message name to this class's method, so the amount is recorded here and the base
    // class's damage handling is not run.
    static void Describe(TypeInfo<CrushProbe>& t) { t.Op("ReceiveDamage", &CrushProbe::ReceiveDamage); }
};

/// Something that answers "ReceiveDamage" without being an enemy's health.
class OtherReceiver : public Behaviour {
public:
    // Stays empty when the trigger looks for an enemy's health first. It would fill if the message
    // went to anything that answers to the name.
    std::vector<float> received;
    void ReceiveDamage(float amount) { received.push_back(amount); }
    static void Describe(TypeInfo<OtherReceiver>& t) { t.Op("ReceiveDamage", &OtherReceiver::ReceiveDamage); }
};

class FormsPickupTest : public ::testing::Test {
protected:
    FormsPickupTest() {
        SetLogToStderr(false);
        app::RegisterAllTypes(Types());
        Types().Register<CrushProbe>("CrushProbe");
        Types().Register<OtherReceiver>("OtherReceiver");
        physics::AddSubsystems(engine);
        // Without gravity a loose body moves only when the contact trigger pushes it. The setting
        // is static, so the destructor puts the usual value back.
        Physics::SetGravity({0, 0, 0});
        GameManager::ResetForTests();
        Time::SetTimeScale(1);

        form = engine.CreateObject("Robot");
        health = form->AddComponent<HealthManager>();
        health->MaxHealth = 100;
        health->playerHealth = 40;
        health->playerHealthSlider = engine.CreateObject("Bar")->AddComponent<Image>();
        source = form->AddComponent<AudioSource>();
        // With this off, a playing source means that a pickup's sound was started.
        source->playOnAwake = false;
        pickups = form->AddComponent<WaterCollision>();
        pickups->coin = AudioClip::Tone(880, 0.3f, 0.5f);
        pickups->hp = AudioClip::Tone(440, 0.3f, 0.5f);

        crusher = engine.CreateObject("Crusher")->AddComponent<CollisionCheck>();
        engine.RunFrames(1);
    }
    ~FormsPickupTest() override { Physics::SetGravity({0, -9.81f, 0}); }

    /// A trigger volume with the tag, on the layer.
    Collider& Thing(const std::string& name, const std::string& tag, int layer = 0) {
        GameObject* go = engine.CreateObject(name);
        go->tag = tag;
        go->layer = layer;
        auto* c = go->AddComponent<BoxCollider>();
        // A trigger does not push other bodies, so these things act on the form only through the
        // entry handlers.
        c->SetIsTrigger(true);
        return *c;
    }
    /// Runs the end of the frame, where destroyed objects go.
    void EndFrame() { engine.RunFrames(1); }

    Engine engine;
    GameObject* form = nullptr;
    HealthManager* health = nullptr;
    AudioSource* source = nullptr;
    WaterCollision* pickups = nullptr;
    CollisionCheck* crusher = nullptr;
    // Being a member, it is built before the constructor's body runs, so it also catches lines
    // logged during set-up. As the last member it is destroyed before the engine.
    LogCapture log;
};

TEST_F(FormsPickupTest, WaterLosesTheLevelAtOnceWhateverTheHealth) {
    // Full health, to show that the loss does not come from running out of it.
    health->playerHealth = 100;
    Collider& lake = Thing("Lake", "Water");
    pickups->OnTriggerEnter(lake);
    EndFrame();
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FLOAT_EQ(health->playerHealth, 100);
    EXPECT_FALSE(source->isPlaying());
    Ref<GameObject> kept = lake.gameObject();
    EXPECT_TRUE(kept.Alive()) << "water stays";
}

TEST_F(FormsPickupTest, ACoinCountsForTheLevelAndIsTaken) {
    GameManager::Instance().coinsCount = 4;
    // A Ref can still be asked whether its object is alive after the object is destroyed, where a
    // plain pointer would dangle.
    Ref<GameObject> coin = Thing("Coin", "Coin").gameObject();
    pickups->OnTriggerEnter(*coin->GetComponent<Collider>());
    EXPECT_EQ(GameManager::Instance().coinsCount, 5);
    // The source sits on the form and not on the coin, so the sound is not cut off when the coin
    // goes.
    EXPECT_TRUE(source->isPlaying());
    EndFrame();
    EXPECT_FALSE(coin.Alive());
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
}

// A pack adds half of the gap to MaxHealth, which is 100 here. From 40 the gap is 60 and health
// becomes 70; from 70 it is 30 and gives 85; at 100 nothing is added.
TEST_F(FormsPickupTest, HealthPacksRestoreHalfOfTheMissingHealth) {
    struct Case {
        float before, after, missing;
    };
    for (const Case c : {Case{40, 70, 60}, Case{70, 85, 30}, Case{100, 100, 0}}) {
        SCOPED_TRACE(c.before);
        health->playerHealth = c.before;
        Ref<GameObject> pack = Thing("Pack", "HealthPack").gameObject();
        pickups->OnTriggerEnter(*pack->GetComponent<Collider>());
        // Despite its name, currentHealth holds the health that was missing before the pack, not
        // the health the player has.
        EXPECT_FLOAT_EQ(pickups->currentHealth, c.missing);
        EXPECT_FLOAT_EQ(health->playerHealth, c.after);
        // The bar shows a share of MaxHealth, so 70 of 100 fills it to 0.7.
        EXPECT_FLOAT_EQ(health->playerHealthSlider->fillAmount(), c.after / 100);
        EXPECT_TRUE(source->isPlaying());
        EndFrame();
        EXPECT_FALSE(pack.Alive()) << "taken even at full health";
    }
}

/// The form as a robot is built: one body with a capsule and trigger fists and feet under it, every one
/// of them reporting its own entry into whatever it reaches.
class FormsPickupBodyTest : public FormsPickupTest {
protected:
    FormsPickupBodyTest() {
        // These numbers make a double pickup visible: one pack takes 400 to 700, and a second
        // helping would go on to 850.
        health->MaxHealth = 1000;
        health->playerHealth = 400;
        // A kinematic body is not moved by forces or contacts, so the form stays where the pickups
        // are dropped.
        form->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* capsule = form->AddComponent<CapsuleCollider>();
        // With its centre at 1.3 and a height of 2.6, the capsule stands on y = 0.
        capsule->SetHeight(2.6f);
        capsule->SetCenter({0, 1.3f, 0});
        for (const char* limb : {"RightHand", "LeftHand", "RightKick", "LeftKick"}) {
            GameObject* part = engine.CreateObject(limb);
            part->transform()->SetParent(form->transform(), false);
            part->transform()->SetLocalPosition({limb[0] == 'R' ? 0.3f : -0.3f, limb[4] == 'H' ? 1.2f : 0.3f, 0.2f});
            part->layer = form->layer;
            auto* c = part->AddComponent<SphereCollider>();
            c->SetRadius(0.25f);
            c->SetIsTrigger(true);
        }
        // Two physics steps with nothing nearby, so that a later drop counts as a new entry for
        // each collider.
        engine.RunFrames(2, 50);
    }
    /// A pickup's trigger around the whole form, as a drop that lands on it.
    Ref<GameObject> DropOnTheForm(const std::string& tag) {
        // The cast below is valid because Thing adds a BoxCollider every time.
        Collider& c = Thing(tag, tag);
        // Centred at y = 1.3, the box spans -0.2 to 2.8 in height and 1 to each side. It therefore
        // holds the whole capsule and all four limbs, and each of them can report an entry.
        static_cast<BoxCollider&>(c).SetSize({2, 3, 2});
        c.transform()->SetPosition({0, 1.3f, 0});
        return c.gameObject();
    }
};

// Goes through real physics steps, unlike the tests that call the handler. The five colliders may
// each report both pickups, yet the coin must count once and the pack heal once.
TEST_F(FormsPickupBodyTest, APickupReachedByEveryColliderOfTheFormIsTakenOnce) {
    Ref<GameObject> coin = DropOnTheForm("Coin");
    Ref<GameObject> pack = DropOnTheForm("HealthPack");
    engine.RunFrames(5, 50);
    EXPECT_EQ(GameManager::Instance().coinsCount, 1);
    EXPECT_FLOAT_EQ(health->playerHealth, 700) << "half of the missing 600, once";
    // A second take would have overwritten this with 300, the gap left at 700.
    EXPECT_FLOAT_EQ(pickups->currentHealth, 600);
    EXPECT_FALSE(coin.Alive());
    EXPECT_FALSE(pack.Alive());
}

// Destruction waits for the end of the frame, so the second call still gets a living object.
// Switching the pack off at the first take is what marks it as used.
TEST_F(FormsPickupBodyTest, TwoPicksInOneStepTakeTheSamePickupOnce) {
    // Two entries of the same pickup before the end of the frame, where it is destroyed.
    Ref<GameObject> pack = Thing("Pack", "HealthPack").gameObject();
    pickups->OnTriggerEnter(*pack->GetComponent<Collider>());
    pickups->OnTriggerEnter(*pack->GetComponent<Collider>());
    EXPECT_FLOAT_EQ(health->playerHealth, 700);
    EXPECT_FALSE(pack->activeSelf()) << "out of play at once";
    EndFrame();
    EXPECT_FALSE(pack.Alive());
}

TEST_F(FormsPickupBodyTest, WaterReachedByEveryColliderLosesTheLevelOnce) {
    DropOnTheForm("Water");
    engine.RunFrames(5, 50);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    // The status reads the same after one loss or several, so the log line for a repeated call is
    // what tells them apart.
    EXPECT_EQ(log.Count("Game loose being called multiple times !"), 0);
}

TEST_F(FormsPickupTest, OtherTagsAreLeftAlone) {
    Ref<GameObject> rock = Thing("Rock", "Enemy").gameObject();
    pickups->OnTriggerEnter(*rock->GetComponent<Collider>());
    EndFrame();
    EXPECT_TRUE(rock.Alive());
    EXPECT_FLOAT_EQ(health->playerHealth, 40);
    EXPECT_EQ(GameManager::Instance().coinsCount, 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
}

// Damage needs both a layer of 10 or 11 and an enemy's health on the object. The other cases each
// lack one of the two: another receiver on layer 10, or an enemy's health on layers 0 and 8.
TEST_F(FormsPickupTest, TheContactTriggerCrushesEnemiesOnTheirLayersOnly) {
    struct Case {
        int layer;
        bool enemyHealth;  // carries an enemy's health (else just another receiver)
        size_t expected;   // messages received
    };
    for (const Case c :
         {Case{10, true, 1}, Case{11, true, 1}, Case{10, false, 0}, Case{0, true, 0}, Case{8, true, 0}}) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + (c.enemyHealth ? " enemy" : " other"));
        Collider& who = Thing("Target", "Enemy", c.layer);
        // On layer 8 the trigger pushes a body and throws MissingReference when there is none, so
        // this case needs one to get as far as the damage check.
        if (c.layer == 8) who.gameObject()->AddComponent<Rigidbody>();
        std::vector<float>* got = nullptr;
        if (c.enemyHealth)
            got = &who.gameObject()->AddComponent<CrushProbe>()->received;
        else
            got = &who.gameObject()->AddComponent<OtherReceiver>()->received;
        crusher->OnTriggerEnter(who);
        ASSERT_EQ(got->size(), c.expected);
        if (c.expected) {
            EXPECT_FLOAT_EQ(got->front(), 500);
        }
    }
}

// The crates stand 5, 10 and 20 from the trigger. The first two are inside the radius of 15 and
// the last is outside it.
TEST_F(FormsPickupTest, LooseBodiesWithinFifteenMetresAreThrownAway) {
    crusher->transform()->SetPosition({0, 0, 0});
    struct Case {
        Vector3 at;
        bool pushed;
    };
    for (const Case c : {Case{{5, 0, 0}, true}, Case{{0, 0, -10}, true}, Case{{20, 0, 0}, false}}) {
        GameObject* crate = engine.CreateObject("Crate");
        crate->layer = 8;
        crate->transform()->SetPosition(c.at);
        auto* body = crate->AddComponent<Rigidbody>();
        crate->AddComponent<BoxCollider>();
        // Gives the new body one step in the simulation before it is pushed.
        engine.RunFrames(1, 50);
        crusher->OnTriggerEnter(*crate->GetComponent<Collider>());
        // The push shows in the velocity only after a physics step, so one is run before reading
        // it.
        engine.RunFrames(1, 50);
        const Vector3 v = body->velocity();
        if (c.pushed) {
            // The trigger is at the origin, so the crate's own position gives the outward
            // direction. A positive dot product means that it moves away.
            EXPECT_GT(Vector3::Dot(v, c.at.normalized()), 0.01f) << "away from the trigger";
            EXPECT_NEAR(v.y, 0, 1e-4f) << "no upward modifier";
        } else {
            EXPECT_LT(v.magnitude(), 1e-5f) << "beyond the radius";
        }
        // Removed at once so that the next case's push finds only its own crate.
        DestroyImmediate(crate);
    }
}

// The missing body must raise an error, so that a wrongly built object is noticed instead of being
// passed over silently.
TEST_F(FormsPickupTest, ALooseBodyLayerObjectWithoutABodyIsAContentFault) {
    Collider& post = Thing("Post", "Untagged", 8);
    EXPECT_THROW(crusher->OnTriggerEnter(post), MissingReference);
}

}  // namespace

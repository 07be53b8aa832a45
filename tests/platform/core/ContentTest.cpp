// The strict content loader: scenes, references, prefab instances, copies and the content check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Prefab.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Content names these values by the strings that SetUp registers; a string outside that list is an
// error that lists the known ones.
enum class Mode { Idle, Patrol, Attack };

// A plain record nested in Probe. Its members are filled one by one, so a file may give hp alone
// and leave speed at 1.5.
struct Stats {
    int hp = 10;
    float speed = 1.5f;
    static void Describe(TypeInfo<Stats>& t) { t.Field("hp", &Stats::hp).Field("speed", &Stats::speed); }
};

// The component that references and bindings point at. Hit is registered as an operation so that a
// binding can call it by name, while hits is not described and therefore is no field that content
// can set.
class Target : public Behaviour {
public:
    int value = 7;
    int hits = 0;
    void Hit(int amount) { hits += amount; }
    static void Describe(TypeInfo<Target>& t) { t.Field("value", &Target::value).Op("Hit", &Target::Hit); }
};

// Carries one field of each kind the tests load or copy: numbers, text, an enum, vectors, a nested
// record, references, bindings, a prefab and a layer mask. The initialisers are distinctive so
// that a test can tell a value that was left out from one that was read.
class Probe : public Behaviour {
public:
    int count = 3;
    float speed = 2.5f;
    bool flag = false;
    std::string label = "none";
    Mode mode = Mode::Idle;
    Vector3 offset{1, 2, 3};
    Color tint = Color::white();
    std::vector<bool> switches;
    Stats stats;
    Ref<GameObject> other;
    Ref<Target> target;
    BindingList onFire;
    std::shared_ptr<Prefab> spawn;
    LayerMask mask;

    // What Awake saw: references must be set before any callback runs.
    static inline int awakeCount = 0;
    bool sawOther = false;
    // Stays -1 when the target was not set by the time Awake ran, which no Target in these tests
    // has as its value.
    int sawTargetValue = -1;
    // Records what the references looked like at this moment, since checking them after loading
    // could not show whether they were set before or after the callback.
    void Awake() override {
        ++awakeCount;
        sawOther = other.Alive();
        sawTargetValue = target ? target->value : -1;
    }

    // The names given here are the keys used in JSON and in overrides. The awakeCount and saw
    // members are left out on purpose of the field list, so they hold only what Awake wrote and
    // are never loaded.
    static void Describe(TypeInfo<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("mode", &Probe::mode)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("switches", &Probe::switches)
            .Field("stats", &Probe::stats)
            .Field("other", &Probe::other)
            .Field("target", &Probe::target)
            .Field("onFire", &Probe::onFire)
            .Field("spawn", &Probe::spawn)
            .Field("mask", &Probe::mask);
    }
};

/// A component the registry does not know; objects carrying it cannot be copied.
class Unregistered : public Behaviour {};

fs::path Fixtures() {
    return fs::path(MM_TEST_FIXTURES) / "content";
}

/// A fresh folder for content written by a test, removed afterwards.
class TempContent {
public:
    // mkdtemp replaces the X characters in the buffer it is given, so it needs a writable string,
    // and pattern holds the real folder name only after the call.
    TempContent() {
        std::string pattern = (fs::temp_directory_path() / "mm-content-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor that may run while a test is already unwinding.
    ~TempContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Creates the folders in between and replaces a file that is already there. The stream is a
    // temporary, so it is closed and flushed at the end of the statement and the file can be read
    // straight away.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Gives each test its own engine, the registered test types and the good fixture as content root.
// Tests that write their own files point the root at a TempContent instead.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        engine_ = std::make_unique<Engine>();
        RegisterEnum<Mode>({{"Idle", 0}, {"Patrol", 1}, {"Attack", 2}});
        Types().Register<Target>("Target");
        Types().Register<Probe>("Probe");
        // The counter is static and would otherwise carry over from the test before.
        Probe::awakeCount = 0;
        SetContentRoot(Fixtures() / "good");
    }
    void TearDown() override {
        // The engine goes first, and with it the objects of the test; the layer names are kept
        // outside it and have to be cleared separately so that the next test does not inherit
        // them.
        engine_.reset();
        SetLayerNames({});
    }

    /// Loads the Arena scene of the good fixture through the engine, as the game does.
    Scene& LoadArena() {
        // The loader has to be installed before a scene can be asked for by name, because
        // installing it reads the build list that maps names to files.
        InstallContentLoader(*engine_);
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns a reference. A failed load is recorded with its error text and the test carries
        // on.
        EXPECT_TRUE(engine_->LoadSceneNow("Arena")) << engine_->lastLoadError();
        return *engine_->activeScene();
    }

    // Has to find inactive objects as well: the scene test fetches Muzzle this way and then
    // asserts that it is switched off. The result may be null, so check it before use where the
    // object's existence is itself in question.
    GameObject* Path(std::string_view path) { return engine_->FindByPath(path, true); }

    std::unique_ptr<Engine> engine_;
};

// Compares within a tolerance because world positions pass through the parents' rotation and
// scale, where floating point rounding leaves small differences.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// ---------------------------------------------------------------- scenes

TEST_F(ContentTest, SceneBuildsFieldsHierarchyAndPose) {
    Scene& scene = LoadArena();
    ASSERT_EQ(scene.roots().size(), 7u);
    EXPECT_EQ(scene.name, "Arena");

    GameObject* hero = Path("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 10);
    EXPECT_EQ(hero->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
    ExpectNear(hero->transform()->localScale(), {2, 2, 2});
    // The child keeps its local values under the parent: Gun sits 1 m ahead in Hero's scaled, turned space.
    GameObject* gun = Path("Hero/Gun");
    ASSERT_NE(gun, nullptr);
    ExpectNear(gun->transform()->localPosition(), {0, 0, 1});
    ExpectNear(gun->transform()->localScale(), {1, 1, 1});
    EXPECT_EQ(gun->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    // Hero's scale of 2 stretches the local offset of 1 to 2, and its quarter turn about y swings
    // that offset from z to x. Gun therefore sits at Hero's (1, 2, 3) plus (2, 0, 0).
    ExpectNear(gun->transform()->position(), {3, 2, 3});
    GameObject* muzzle = Path("Hero/Gun/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_FALSE(muzzle->activeSelf());

    auto* p = hero->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 12);
    EXPECT_FLOAT_EQ(p->speed, 4.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hero");
    EXPECT_EQ(p->mode, Mode::Attack);
    ExpectNear(p->offset, {0, 1, 0});
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // Alpha is given in steps of 1/255, so 128 becomes roughly 0.502.
    EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->stats.hp, 99);
    EXPECT_FLOAT_EQ(p->stats.speed, 1.5f);  // left out inside the record
    ASSERT_NE(p->spawn, nullptr);
    EXPECT_EQ(p->spawn->path(), "prefabs/Barrel.json");
    // Bits 10 and 0 are the layers Enemy and Default of the fixture's layer file, which together
    // make 1025.
    EXPECT_EQ(p->mask.value, (1u << 10) | 1u);

    // Left out entirely: the member initialisers stay.
    GameObject* plain = Path("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->layer, 8);
    auto* d = plain->GetComponent<Probe>();
    ASSERT_NE(d, nullptr);
    // The component's own switch is read as well; the object carrying it has no part in this.
    EXPECT_FALSE(d->enabled());
    EXPECT_EQ(d->count, 3);
    EXPECT_EQ(d->label, "none");
    EXPECT_EQ(d->mode, Mode::Idle);
    ExpectNear(d->offset, {1, 2, 3});
    EXPECT_EQ(d->stats.hp, 10);
    EXPECT_TRUE(d->switches.empty());
    EXPECT_FALSE(d->other.Alive());
    EXPECT_EQ(d->spawn, nullptr);
    EXPECT_EQ(d->mask.value, 0u);
}

TEST_F(ContentTest, ReferencesResolveByPathIdAndComponentInAnyOrder) {
    LoadArena();
    auto* hero = Path("Hero")->GetComponent<Probe>();
    auto* dummy = Path("Dummy")->GetComponent<Target>();
    // Forward references: Arena and Dummy come after Hero in the file.
    EXPECT_EQ(hero->other.Get(), Path("Arena/Spawn/Point"));
    EXPECT_EQ(hero->target.Get(), dummy);
    ASSERT_EQ(hero->onFire.size(), 1u);
    EXPECT_EQ(hero->onFire[0].target.Get(), Path("Dummy"));
    // Calling the binding proves more than its target pointer does: the operation is found by name
    // and the stored argument reaches Hit, taking hits from 0 to 5.
    CallAll(hero->onFire);
    EXPECT_EQ(dummy->hits, 5);

    auto* watcher = Path("Watcher")->GetComponent<Probe>();
    EXPECT_EQ(watcher->other.Get(), Path("Hero"));
    EXPECT_EQ(watcher->target.Get(), dummy);

    // Awake ran once the batch closed, with every reference already set.
    EXPECT_TRUE(hero->sawOther);
    // 42 is the value loaded into Dummy. Seeing 7, the initialiser, would mean that Awake ran
    // before Dummy's fields were read, and -1 that it ran before the reference was set.
    EXPECT_EQ(hero->sawTargetValue, 42);
    EXPECT_EQ(watcher->sawTargetValue, 42);
    // Hero, Plain and Watcher have one Probe each, and each of the two Turret instances brings
    // two, on Barrel and Sight: 3 + 4 = 7.
    EXPECT_EQ(Probe::awakeCount, 7);  // a disabled behaviour is woken too
}

// ---------------------------------------------------------------- prefab instances

TEST_F(ContentTest, PrefabInstancesApplyOverridesAndKeepTheirIdsApart) {
    LoadArena();
    // The renamed instance: its transform position replaces the prefab's, the rest of the prefab stays.
    GameObject* a = Path("Turret A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag, "Enemy");
    ExpectNear(a->transform()->localPosition(), {10, 0, 0});
    // The prefab's own value is 1, as the plain instance below shows, so the 5 comes from this
    // instance.
    EXPECT_EQ(a->GetComponent<Target>()->value, 5);
    // Barrel and Sight come from the prefab. An object added by the instance goes behind them,
    // which is why Flag is found at index 2.
    ASSERT_EQ(a->transform()->childCount(), 3);
    EXPECT_EQ(a->transform()->GetChild(2)->gameObject()->name, "Flag");  // added by the instance

    // The nested Barrel instance: overridden by the scene (label, other) and by Turret (target).
    auto* barrel = Path("Turret A/Barrel")->GetComponent<Probe>();
    EXPECT_EQ(barrel->label, "overridden");
    EXPECT_EQ(barrel->other.Get(), Path("Hero"));
    // The reference is written in the prefab but has to lead to the Target of this very instance.
    // The same check on the plain instance below expects that one's Target, so a mix-up between
    // the two would show.
    EXPECT_EQ(barrel->target.Get(), a->GetComponent<Target>());
    ExpectNear(Path("Turret A/Barrel")->transform()->localPosition(), {0, 0, 2});
    auto* sight = Path("Turret A/Sight")->GetComponent<Probe>();
    // Turret's Sight reaches into the nested Barrel by path, so that instance has to be built
    // before the reference is resolved.
    EXPECT_EQ(sight->other.Get(), Path("Turret A/Barrel/Tip"));
    EXPECT_EQ(sight->target.Get(), a->GetComponent<Target>());

    // The plain instance keeps the prefab's name and values; "#core" means its own Target in Turret's
    // scope and Barrel's own root in Barrel's, and paths never reach into the other instance.
    GameObject* b = Path("Turret");
    ASSERT_NE(b, nullptr);
    ExpectNear(b->transform()->localPosition(), {0, 1, 0});
    EXPECT_EQ(b->GetComponent<Target>()->value, 1);
    auto* barrelB = Path("Turret/Barrel")->GetComponent<Probe>();
    EXPECT_EQ(barrelB->label, "barrel");
    // Without the scene's override, "other" falls back to what Barrel's own file says: its own
    // root.
    EXPECT_EQ(barrelB->other.Get(), Path("Turret/Barrel"));
    EXPECT_EQ(barrelB->target.Get(), b->GetComponent<Target>());
    EXPECT_EQ(Path("Turret/Sight")->GetComponent<Probe>()->other.Get(), Path("Turret/Barrel/Tip"));
}

TEST_F(ContentTest, InstantiatePrefabPlacesItAndWakesItBeforeReturning) {
    // LoadAsset reads and checks the prefab without creating objects, so one loaded prefab can be
    // instantiated several times, as is done below.
    auto prefab = Prefab::LoadAsset("prefabs/Turret.json");
    EXPECT_EQ(prefab->path(), "prefabs/Turret.json");
    EXPECT_EQ(Probe::awakeCount, 0);  // checking the file ran no game code

    GameObject* holder = GameObject::Create("Holder");
    // The offset parent shows which space the pose is in. If (1, 2, 3) were taken as local to
    // Holder, the turret would end up at (1, 2, 13).
    holder->transform()->SetPosition({0, 0, 10});
    GameObject* go = Instantiate(*prefab, {1, 2, 3}, Quaternion::Euler(0, 180, 0), holder->transform());
    EXPECT_EQ(go->name, "Turret");
    EXPECT_EQ(go->transform()->parent(), holder->transform());
    ExpectNear(go->transform()->position(), {1, 2, 3});
    EXPECT_EQ(go->transform()->rotation(), Quaternion::Euler(0, 180, 0));
    // The two Probes of a Turret are on Barrel and Sight. Both must have been woken by now, as no
    // frame or scene load happens in between.
    EXPECT_EQ(Probe::awakeCount, 2);
    // Find starts below the transform it is called on, so the path leaves out "Turret".
    auto* sight = go->transform()->Find("Sight")->gameObject()->GetComponent<Probe>();
    EXPECT_TRUE(sight->sawOther);
    EXPECT_EQ(sight->sawTargetValue, 1);
    EXPECT_EQ(sight->other.Get(), go->transform()->Find("Barrel/Tip")->gameObject());

    // Without a pose: the prefab's own, at the root of the active scene.
    GameObject* plain = Instantiate(prefab);
    EXPECT_EQ(plain->transform()->parent(), nullptr);
    EXPECT_EQ(engine_->activeScene()->roots().back(), plain);
    ExpectNear(plain->transform()->position(), {0, 1, 0});
    // An empty pointer is reported as a MissingReference and not as a ContentError, because no
    // content file is at fault.
    EXPECT_THROW(Instantiate(std::shared_ptr<Prefab>()), MissingReference);
}

// ---------------------------------------------------------------- copies of live objects

TEST_F(ContentTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheCopy) {
    GameObject* squad = GameObject::Create("Squad");
    squad->transform()->SetPosition({4, 0, 0});
    GameObject* member = GameObject::Create("Member");
    member->transform()->SetParent(squad->transform(), false);
    member->transform()->SetLocalPosition({0, 0, 1});
    GameObject* outside = GameObject::Create("Outside");
    auto* outsideTarget = outside->AddComponent<Target>();
    auto* memberTarget = member->AddComponent<Target>();
    // Differs from the initialiser 7, so finding 9 in the copy proves that the value was copied
    // and not just default-constructed.
    memberTarget->value = 9;

    auto* lead = squad->AddComponent<Probe>();
    lead->count = 77;
    lead->label = "lead";
    lead->mode = Mode::Patrol;
    lead->stats.hp = 5;
    lead->switches = {false, true};
    lead->spawn = Prefab::LoadAsset("prefabs/Barrel.json");
    lead->other = member;          // inside the copied subtree
    lead->target = outsideTarget;  // outside it
    // The target lies inside the subtree, so the binding has to be redirected in the copy just
    // like a plain reference.
    lead->onFire = {OpBinding{member, "Target", "Hit", Arg{2}, true}};
    auto* follower = member->AddComponent<Probe>();
    follower->other = squad;
    follower->target = memberTarget;
    // Being disabled is state of the component and not a described field, so the copy has to carry
    // it over separately.
    follower->SetEnabled(false);
    // Taken after the originals are complete, so that the later comparison counts only the
    // callbacks of the copies.
    const int awakeBefore = Probe::awakeCount;

    GameObject* copy = Instantiate(squad, {5, 0, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(copy->name, "Squad(Clone)");
    // The pose is given without a parent, so the copy is a root and its world position equals the
    // one asked for.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    ExpectNear(copy->transform()->position(), {5, 0, 0});
    Transform* copiedMember = copy->transform()->Find("Member");
    ASSERT_NE(copiedMember, nullptr);
    ExpectNear(copiedMember->localPosition(), {0, 0, 1});
    EXPECT_EQ(copiedMember->gameObject()->GetComponent<Target>()->value, 9);

    auto* copiedLead = copy->GetComponent<Probe>();
    ASSERT_NE(copiedLead, nullptr);
    EXPECT_EQ(copiedLead->count, 77);
    EXPECT_EQ(copiedLead->label, "lead");
    EXPECT_EQ(copiedLead->mode, Mode::Patrol);
    EXPECT_EQ(copiedLead->stats.hp, 5);
    EXPECT_EQ(copiedLead->switches, (std::vector<bool>{false, true}));
    // Both components share the same prefab object; a prefab is an asset and is not duplicated
    // along with the objects.
    EXPECT_EQ(copiedLead->spawn, lead->spawn);
    // References into the copied subtree move to the copy's counterpart, while the next one points
    // outside it and must keep the original object.
    EXPECT_EQ(copiedLead->other.Get(), copiedMember->gameObject());
    EXPECT_EQ(copiedLead->target.Get(), outsideTarget);
    ASSERT_EQ(copiedLead->onFire.size(), 1u);
    // Only the copied Member may be hit: its hits go from 0 to 2, and those of the original Member
    // stay at 0.
    CallAll(copiedLead->onFire);
    EXPECT_EQ(copiedMember->gameObject()->GetComponent<Target>()->hits, 2);
    EXPECT_EQ(memberTarget->hits, 0);

    auto* copiedFollower = copiedMember->gameObject()->GetComponent<Probe>();
    EXPECT_FALSE(copiedFollower->enabled());
    EXPECT_EQ(copiedFollower->other.Get(), copy);
    EXPECT_EQ(copiedFollower->target.Get(), copiedMember->gameObject()->GetComponent<Target>());
    // Both copies were woken before Instantiate returned, with their references in place.
    EXPECT_EQ(Probe::awakeCount, awakeBefore + 2);
    EXPECT_TRUE(copiedLead->sawOther);
    // 7 is the untouched initialiser of the Target on Outside, so Awake already saw the outside
    // reference.
    EXPECT_EQ(copiedLead->sawTargetValue, 7);

    // Copying a component copies its object and hands back the copy's component; what lies above the
    // copied object is outside it and stays as it was.
    Probe* single = Instantiate(follower);
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single, follower);
    EXPECT_EQ(single->gameObject()->name, "Member(Clone)");
    // Member is at (0, 0, 1) below Squad at (4, 0, 0). Its copy has to appear at the same world
    // position, (4, 0, 1), and not at the bare local offset.
    ExpectNear(single->transform()->position(), member->transform()->position());
    EXPECT_EQ(single->other.Get(), squad);
    // The original pointed at the Target beside it. That one was copied with the object, so this
    // reference moves to the copy, unlike the one to Squad.
    EXPECT_EQ(single->target.Get(), single->GetComponent<Target>());
}

TEST_F(ContentTest, CopyingAnUnregisteredComponentFailsAndBuildsNothing) {
    GameObject* odd = GameObject::Create("Odd");
    odd->AddComponent<Unregistered>();
    // Counted with Odd already in place, so an equal count afterwards means that the failed copy
    // left no half-built object behind.
    const size_t before = engine_->AllObjects().size();
    try {
        Instantiate(odd);
        // FAIL returns from the test at once, so the checks after the try block run only when the
        // expected error was thrown.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot copy Odd"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine_->AllObjects().size(), before);
    // The cast gives the null a pointer type and so selects the overload for live objects, as
    // opposed to the one for prefabs tested earlier.
    EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), MissingReference);
}

// ---------------------------------------------------------------- bad content

struct BadCase {
    const char* name;                          // the scene file is scenes/<name>.json
    std::string object;                        // the object after a good one; empty: `text` is the whole file
    std::string where;                         // expected JSON path (or line:column) after "file:"
    std::string what;                          // expected part of the message
    std::map<std::string, std::string> files;  // further files the case needs
    // Used only if `object` is empty. The default lets rows that do not need it leave it out.
    std::string text = {};
};

// Runs each faulty file through the real scene builder and checks three things: the message names
// the exact place, it says what is wrong, and neither objects nor callbacks remain from the valid
// part.
TEST_F(ContentTest, BadFilesNameFileAndPathAndLeaveNothingBehind) {
    // Each object is placed second in the list, behind a valid object A, so its paths begin with
    // /objects/1. When the fault is inside a prefab, `where` is the place in the scene that uses
    // it and `what` holds the prefab's own file and path. In the malformed text, 3:18 is the
    // closing brace after the trailing comma.
    const std::vector<BadCase> cases = {
        {"UnknownType", R"({"name": "B", "components": [{"type": "Nope"}]})", "/objects/1/components/0/type",
         "unknown component type \"Nope\""},
        {"UnknownField", R"({"name": "B", "components": [{"type": "Probe", "cuont": 1}]})",
         "/objects/1/components/0/cuont", "unknown field \"cuont\""},
        {"UnknownObjectKey", R"({"name": "B", "colour": "red"})", "/objects/1/colour", "unknown key \"colour\""},
        {"WrongValueType", R"({"name": "B", "components": [{"type": "Probe", "count": "many"}]})",
         "/objects/1/components/0/count", "expected an integer, found a string"},
        {"WrongElementType", R"({"name": "B", "components": [{"type": "Probe", "offset": [1, "up", 3]}]})",
         "/objects/1/components/0/offset/1", "expected a number"},
        {"MissingTarget", R"({"name": "B", "components": [{"type": "Probe", "other": "Arena/Nowhere"}]})",
         "/objects/1/components/0/other", "no object at that path"},
        {"MissingBindingTarget",
         R"({"name": "B", "components": [{"type": "Probe", "onFire": [{"target": "A", "component": "Target", "op": "Hit"},
            {"target": "#ghost", "component": "Target", "op": "Hit"}]}]})",
         "/objects/1/components/0/onFire/1/target", "no object or component has the id \"ghost\""},
        {"NoSuchComponent", R"({"name": "B", "components": [{"type": "Probe", "target": "B"}]})",
         "/objects/1/components/0/target", "no component of the field's type"},
        {"BadEnum", R"({"name": "B", "components": [{"type": "Probe", "mode": "Sleep"}]})",
         "/objects/1/components/0/mode", "unknown enumerator \"Sleep\" (expected one of: Idle, Patrol, Attack)"},
        {"BadBindingOp",
         R"({"name": "B", "components": [{"type": "Probe", "onFire": [{"target": "A", "component": "Target", "op": "Explode"}]}]})",
         "/objects/1/components/0/onFire/0/op", "Target has no operation \"Explode\""},
        {"BadPrefabPath", R"({"prefab": "prefabs/Missing.json"})", "/objects/1/prefab",
         "prefabs/Missing.json: no such file"},
        {"BadPrefabField", R"({"name": "B", "components": [{"type": "Probe", "spawn": "../Barrel.json"}]})",
         "/objects/1/components/0/spawn", "leaves the content folder"},
        {"BrokenPrefab",
         R"({"prefab": "prefabs/Broken.json"})",
         "/objects/1/prefab",
         "prefabs/Broken.json:/object/components/0/count: expected an integer",
         {{"prefabs/Broken.json", R"({"object": {"name": "X", "components": [{"type": "Probe", "count": true}]}})"}}},
        {"PrefabCycle",
         R"({"prefab": "prefabs/Loop.json"})",
         "/objects/1/prefab",
         "cycle",
         {{"prefabs/Loop.json", R"({"object": {"name": "L", "children": [{"prefab": "prefabs/Loop.json"}]}})"}}},
        {"OverrideMissingChild",
         R"({"prefab": "prefabs/Turret.json", "overrides": [{"path": "Nope", "component": "Probe", "field": "count", "value": 1}]})",
         "/objects/1/overrides/0/path", "has no child \"Nope\""},
        {"OverrideUnknownField",
         R"({"prefab": "prefabs/Turret.json", "overrides": [{"path": "Sight", "component": "Probe", "field": "cuont", "value": 1}]})",
         "/objects/1/overrides/0/field", "unknown field \"cuont\""},
        {"DuplicateId", R"({"name": "B", "id": "a", "components": [{"type": "Target", "id": "a"}]})",
         "/objects/1/components/0/id", "id \"a\" is already used at /objects/1/id"},
        {"UnknownLayer", R"({"name": "B", "layer": "Water"})", "/objects/1/layer", "unknown layer \"Water\""},
        {"TransformAsComponent", R"({"name": "B", "components": [{"type": "Transform"}]})",
         "/objects/1/components/0/type", "\"transform\" key"},
        {"DuplicateKey", R"({"name": "B", "components": [{"type": "Probe", "count": 1, "count": 2}]})",
         "/objects/1/components/0/count", "appears twice"},
        {"MalformedJson", "", "3:18", "malformed JSON", {}, "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n"},
        {"NumberBeyondDouble", R"({"name": "B", "components": [{"type": "Probe", "speed": 1e700}]})",
         "/objects/1/components/0/speed", "malformed JSON: number overflow"},
    };
    // Done while the root is still the good fixture, because installing reads the build list and
    // the layer file, and the temporary folder is given neither.
    InstallContentLoader(*engine_);
    TempContent temp;
    // LoadContentJson reads from the current root, so the copying has to come before the switch to
    // the temporary folder. Barrel is needed too, as Turret contains an instance of it.
    for (auto& file : {"prefabs/Turret.json", "prefabs/Barrel.json"}) temp.Write(file, LoadContentJson(file).dump());
    SetContentRoot(temp.root());
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("scenes/") + c.name + ".json";
        for (auto& [path, text] : c.files) temp.Write(path, text);
        // Wraps the faulty object behind A, which has a Probe and a Target so that rows can refer
        // to it. A row without an object supplies the whole file itself, since text that does not
        // parse cannot be built this way.
        temp.Write(file,
                   c.object.empty()
                       ? c.text
                       : R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Target"}]}, )" +
                             c.object + "]}");
        Scene& scene = *engine_->activeScene();
        // The builder takes the file to read from the scene's path. The same active scene serves
        // all rows, so each row also relies on the one before having left it empty.
        scene.path = file;
        try {
            BuildSceneFromFile(scene);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            const std::string text = e.what();
            // For the first row the message has to begin with
            // "scenes/UnknownType.json:/objects/1/components/0/type: ".
            EXPECT_EQ(text.rfind(file + ":" + c.where + ": ", 0), 0u) << text;
            EXPECT_NE(text.find(c.what), std::string::npos) << text;
        }
        // Object A is valid and comes before the fault, so these checks fail if the objects built
        // before an error are kept or woken.
        EXPECT_TRUE(scene.roots().empty());
        EXPECT_TRUE(engine_->AllObjects().empty());
        EXPECT_EQ(Probe::awakeCount, 0);
    }
}

TEST_F(ContentTest, FailedSceneLoadReportsTheErrorAndLeavesTheSceneEmpty) {
    TempContent temp;
    // LoadSceneNow looks a scene up by its name in this list, so the broken scene has to be listed
    // and its file has to exist, or installing the loader would already fail.
    temp.Write("scenes/build.json", R"({"scenes": [{"name": "Bad", "path": "scenes/Bad.json"}]})");
    temp.Write("scenes/Bad.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "tag": 3}]})");
    // Here the root is switched before the loader is installed, the other way round from the test
    // above, because the build list to be read is the temporary one.
    SetContentRoot(temp.root());
    InstallContentLoader(*engine_);
    // The engine turns the loader's exception into a false result and keeps the message in
    // lastLoadError, so a caller needs no try block.
    EXPECT_FALSE(engine_->LoadSceneNow("Bad"));
    EXPECT_EQ(engine_->lastLoadError(), "scenes/Bad.json:/objects/1/tag: expected a string, found an integer");
    EXPECT_TRUE(engine_->activeScene()->roots().empty());
    EXPECT_EQ(Probe::awakeCount, 0);
}

TEST_F(ContentTest, ContentPathsStayInsideTheContentFolder) {
    // An absolute path, one that climbs out and returns, one that climbs further than it
    // descended, and an empty one. The second would end at a file inside the good folder and is
    // refused all the same.
    for (const char* path : {"/etc/hosts", "../good/scenes/Empty.json", "scenes/../../x.json", ""}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(LoadContentJson(path), ContentError);
    }
    // A "." step does not leave the folder, so it is accepted.
    EXPECT_TRUE(LoadContentJson("scenes/./Empty.json").contains("objects"));
}

TEST_F(ContentTest, BuildListAndLayerFilesAreCheckedToo) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // The first two rows replace the build list and the third adds a layer file. Layer numbers end
    // at 31 because a mask has one bit of a 32-bit value for each layer.
    const Case cases[] = {
        {"scenes/build.json", R"({"scenes": [{"name": "Gone", "path": "scenes/Gone.json"}]})",
         "scenes/build.json:/scenes/0/path: no such file \"scenes/Gone.json\""},
        {"scenes/build.json",
         R"({"scenes": [{"name": "A", "path": "scenes/A.json"}, {"name": "A", "path": "scenes/A.json"}]})",
         "scenes/build.json:/scenes/1/name: scene \"A\" is already listed at /scenes/0"},
        {"config/layers.json", R"({"layers": {"40": "Far"}})",
         "config/layers.json:/layers/40: \"40\" is not a layer number 0..31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder for each row keeps a file written for one row from affecting the next.
        TempContent temp;
        temp.Write("scenes/A.json", R"({"objects": []})");
        temp.Write("scenes/build.json", R"({"scenes": [{"name": "A", "path": "scenes/A.json"}]})");
        // Written last so that it replaces the valid build list where the row targets that file.
        // In the layer row the valid list stays, which leaves the layer file as the only fault.
        temp.Write(c.file, c.text);
        SetContentRoot(temp.root());
        try {
            // Both files are checked during installation, before a scene is requested.
            InstallContentLoader(*engine_);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(ContentTest, LayerNamesComeFromTheLayerFile) {
    InstallContentLoader(*engine_);
    EXPECT_EQ(LayerFromName("Enemy"), 10);
    EXPECT_EQ(LayerFromName("Default"), 0);
    // An unknown name gives -1, which cannot be confused with layer 0, and a number without a name
    // gives an empty string below.
    EXPECT_EQ(LayerFromName("Water"), -1);
    EXPECT_EQ(LayerToName(5), "UI");
    EXPECT_EQ(LayerToName(3), "");
    // Bits 5 and 10 make 32 + 1024 = 1056.
    EXPECT_EQ(LayerMask::GetMask({"UI", "Enemy"}), (1u << 5) | (1u << 10));
    // Has to exist before the call below, as it collects the messages logged from then on.
    LogCapture log;
    // An unknown name is logged and adds no bit, so the mask holds only layer 8, which is 256. The
    // call does not throw, in contrast to an unknown layer in a scene file.
    EXPECT_EQ(LayerMask::GetMask({"Loose", "Water"}), 1u << 8);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Water"));
}

// ---------------------------------------------------------------- the content check

TEST_F(ContentTest, CheckAllContentReportsEachBadFileAndRunsNothing) {
    // This folder holds faulty files on purpose. The check needs only the content root and the
    // registered types, so the loader is not installed here.
    SetContentRoot(Fixtures() / "check");
    const std::vector<std::string> errors = CheckAllContent();
    // Stops the test if the count is off, because the lines below index into the list. The checks
    // also fix the order: the scene first, then the prefabs, including one in a subfolder.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("scenes/BadScene.json:/objects/0/components/0/cuont: unknown field", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("prefabs/BadCrate.json:/object/components/0/type: unknown component type", 0), 0u)
        << errors[1];
    // A reference that leads nowhere is found too, so the check goes beyond the types and names of
    // fields and resolves references, yet it leaves no object behind.
    EXPECT_EQ(errors[2].rfind("prefabs/nested/BadRef.json:/object/components/0/other: reference", 0), 0u) << errors[2];
    EXPECT_TRUE(engine_->AllObjects().empty());
    EXPECT_EQ(Probe::awakeCount, 0);

    // The counterpart: the good folder must give no errors, which guards against a check that
    // rejects valid files.
    SetContentRoot(Fixtures() / "good");
    EXPECT_TRUE(CheckAllContent().empty());
    EXPECT_TRUE(engine_->AllObjects().empty());
    EXPECT_EQ(Probe::awakeCount, 0);
}

}  // namespace
}  // namespace mm

// Finding by type through the engine's kept lists: the answers, and their order, must be exactly what a
// full search of the hierarchy gives, whatever happened to the scene in between and during the frame —
// objects created, enabled, disabled, destroyed (at frame end and now), re-parented, reordered, moved
// to the persistent scene, components added and removed, scenes loaded.
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "platform/core/Random.h"

namespace mm::test {
namespace {

/// A family of types to ask about: a base, two classes below it, and a class that lists an interface
/// before its Behaviour base (its Component part is not at the start of the object).
class Part : public Behaviour {
public:
    static void Describe(TypeInfo<Part>&) {}
};
class Wheel : public Part {
public:
    static void Describe(TypeInfo<Wheel>&) {}
};
class Lamp : public Part {
public:
    static void Describe(TypeInfo<Lamp>&) {}
};
struct Marked {
    virtual ~Marked() = default;
    int mark = 7;
};
class Beacon : public Marked, public Behaviour {
public:
    static void Describe(TypeInfo<Beacon>&) {}
};

/// What FindObjectsOfType<T> has to answer: the hierarchy walked depth first, each object's components
/// in order, tested with dynamic_cast.
template <class T>
std::vector<T*> FullSearch(const Engine& engine, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : engine.HierarchyOrder())
        if (includeInactive || go->activeInHierarchy())
            for (const auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

class KeptListsTest : public CoreFixture {
protected:
    KeptListsTest() {
        Types().Register<Part>("KeptPart");
        Types().Register<Wheel>("KeptWheel");
        Types().Register<Lamp>("KeptLamp");
        Types().Register<Beacon>("KeptBeacon");
    }

    /// Every kind of question, inactive objects left out and included; `where` names the moment.
    void ExpectSameAsFullSearch(const std::string& where) {
        for (bool inactive : {false, true}) {
            SCOPED_TRACE(where + (inactive ? " (inactive included)" : ""));
            EXPECT_EQ(engine.FindObjectsOfType<Part>(inactive), FullSearch<Part>(engine, inactive));
            EXPECT_EQ(engine.FindObjectsOfType<Wheel>(inactive), FullSearch<Wheel>(engine, inactive));
            EXPECT_EQ(engine.FindObjectsOfType<Lamp>(inactive), FullSearch<Lamp>(engine, inactive));
            EXPECT_EQ(engine.FindObjectsOfType<Beacon>(inactive), FullSearch<Beacon>(engine, inactive));
            EXPECT_EQ(engine.FindObjectsOfType<Marked>(inactive), FullSearch<Marked>(engine, inactive));
            EXPECT_EQ(engine.FindObjectsOfType<Transform>(inactive), FullSearch<Transform>(engine, inactive));
            const auto parts = FullSearch<Part>(engine, inactive);
            EXPECT_EQ(engine.FindObjectOfType<Part>(inactive), parts.empty() ? nullptr : parts.front());
        }
    }

    /// A random part on a new object, at the root or under a random live object.
    void AddRandomObject(Random& rng, std::vector<Ref<GameObject>>& objects) {
        GameObject* go = engine.CreateObject("o" + std::to_string(objects.size()));
        if (GameObject* parent = Pick(rng, objects); parent && rng.Range(0, 3) > 0)
            go->transform()->SetParent(parent->transform(), false);
        AddRandomPart(rng, go);
        objects.emplace_back(go);
    }
    static void AddRandomPart(Random& rng, GameObject* go) {
        switch (rng.Range(0, 4)) {
            case 0:
                go->AddComponent<Part>();
                break;
            case 1:
                go->AddComponent<Wheel>();
                break;
            case 2:
                go->AddComponent<Lamp>();
                break;
            default:
                go->AddComponent<Beacon>();
                break;
        }
    }
    static GameObject* Pick(Random& rng, const std::vector<Ref<GameObject>>& objects) {
        if (objects.empty()) return nullptr;
        return objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))].Get();
    }

    /// One random change of the scene; returns its name for the failure message.
    std::string RandomChange(Random& rng, std::vector<Ref<GameObject>>& objects) {
        GameObject* go = Pick(rng, objects);
        GameObject* other = Pick(rng, objects);
        switch (rng.Range(0, 10)) {
            case 0:
                AddRandomObject(rng, objects);
                return "created";
            case 1:
                if (go) go->SetActive(!go->activeSelf());
                return "active flag flipped";
            case 2:
                if (go) Destroy(go);
                return "destroyed at frame end";
            case 3:
                if (go) DestroyImmediate(go);
                return "destroyed now";
            case 4:
                if (go) go->transform()->SetParent(other && rng.Range(0, 4) > 0 ? other->transform() : nullptr);
                return "re-parented";
            case 5:
                if (go) go->transform()->SetSiblingIndex(rng.Range(0, 4));
                return "sibling order changed";
            case 6:
                if (go) AddRandomPart(rng, go);
                return "component added";
            case 7:
                if (go && go->components().size() > 1) DestroyImmediate(go->components().back().get());
                return "component destroyed";
            case 8:
                if (go) {
                    Behaviour* b = go->components().size() > 1 ? go->components().back()->As<Behaviour>() : nullptr;
                    if (b) b->SetEnabled(!b->enabled());
                }
                return "behaviour toggled";
            default:
                if (go && !go->transform()->parent()) DontDestroyOnLoad(go);
                return "kept across loads";
        }
    }
};

TEST_F(KeptListsTest, RandomChangesBetweenFramesAnswerAsAFullSearch) {
    Random rng(11);
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 30; ++i) AddRandomObject(rng, objects);
    ExpectSameAsFullSearch("after building");
    for (int step = 0; step < 400; ++step) {
        const std::string what = RandomChange(rng, objects);
        ExpectSameAsFullSearch("step " + std::to_string(step) + ", " + what);
        if (step % 7 == 0) {
            RunFrames(1);
            ExpectSameAsFullSearch("after the frame of step " + std::to_string(step));
        }
        if (HasFailure()) return;
    }
}

TEST_F(KeptListsTest, ChangesDuringAFrameAnswerAsAFullSearch) {
    // A probe changes the scene from inside Update and LateUpdate and asks right away, and again from
    // the OnDisable and OnDestroy of what it removes, while those objects are on their way out.
    Random rng(5);
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 20; ++i) AddRandomObject(rng, objects);
    int checks = 0;
    Probe* driver = Spawn("driver");
    driver->traceFrames = false;
    driver->onUpdate = [&](Probe&) {
        for (int i = 0; i < 6; ++i) {
            const std::string what = RandomChange(rng, objects);
            ExpectSameAsFullSearch("inside Update, " + what);
            ++checks;
        }
    };
    for (int i = 0; i < 8; ++i) {
        Probe* watcher = Spawn("watcher" + std::to_string(i), Pick(rng, objects));
        watcher->onUpdate = [&](Probe&) { ++checks; };
        objects.emplace_back(watcher->gameObject());
    }
    // Asked during the teardown callbacks of destroyed objects (they are still in the hierarchy then).
    class Asker : public Behaviour {
    public:
        std::function<void()> ask;
        void OnDisable() override { ask(); }
        void OnDestroy() override { ask(); }
    };
    std::vector<Ref<Asker>> askers;
    for (int i = 0; i < 6; ++i) {
        auto* asker = engine.CreateObject("asker")->AddComponent<Asker>();
        asker->ask = [this, &checks] {
            ExpectSameAsFullSearch("inside a teardown callback");
            ++checks;
        };
        askers.emplace_back(asker);
        objects.emplace_back(asker->gameObject());
    }
    for (int frame = 0; frame < 40 && !HasFailure(); ++frame) {
        RunFrames(1);
        ExpectSameAsFullSearch("after frame " + std::to_string(frame));
    }
    EXPECT_GT(checks, 100);
    // The askers still alive are torn down with the fixture, when there is nothing left to ask.
    for (const Ref<Asker>& asker : askers)
        if (Asker* a = asker.Get()) a->ask = [] {};
}

TEST_F(KeptListsTest, SceneLoadsLeaveThePersistentObjectsLast) {
    engine.SetBuildList({{"One", ""}, {"Two", ""}});
    int loads = 0;
    engine.sceneBuilder = [&](Scene&) {
        ++loads;
        GameObject* root = engine.CreateObject("level" + std::to_string(loads));
        root->AddComponent<Wheel>();
        engine.CreateObject("lamp")->transform()->SetParent(root->transform());
        root->transform()->GetChild(0)->gameObject()->AddComponent<Lamp>();
        // Asked while the scene is being built and the old one is gone.
        ExpectSameAsFullSearch("while loading");
    };
    GameObject* kept = engine.CreateObject("kept");
    kept->AddComponent<Part>();
    DontDestroyOnLoad(kept);
    // An object of the old scene whose teardown asks while the old scene is being unloaded.
    class Asker : public Behaviour {
    public:
        std::function<void()> ask;
        void OnDestroy() override { ask(); }
    };
    engine.CreateObject("doomed")->AddComponent<Wheel>();
    engine.CreateObject("asker")->AddComponent<Asker>()->ask = [this] { ExpectSameAsFullSearch("while unloading"); };
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    ExpectSameAsFullSearch("after the first load");
    ASSERT_TRUE(engine.LoadSceneNow("Two"));
    ExpectSameAsFullSearch("after the second load");
    const auto parts = engine.FindObjectsOfType<Part>();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts.back()->gameObject(), kept) << "the persistent scene comes last";
}

TEST_F(KeptListsTest, SiblingIndexFollowsEveryChange) {
    GameObject* parent = engine.CreateObject("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(engine.CreateObject("k" + std::to_string(i)));
        kids.back()->transform()->SetParent(parent->transform());
    }
    kids[3]->transform()->SetSiblingIndex(0);
    kids[1]->transform()->SetParent(nullptr);
    DestroyImmediate(kids[0]);
    auto expectIndices = [](const std::vector<GameObject*>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->transform()->GetSiblingIndex(), static_cast<int>(i)) << list[i]->name;
    };
    std::vector<GameObject*> children;
    for (Transform* t : parent->transform()->children()) children.push_back(t->gameObject());
    EXPECT_EQ(children, (std::vector<GameObject*>{kids[3], kids[2], kids[4]}));
    expectIndices(children);
    expectIndices(engine.activeScene()->roots());
}

}  // namespace
}  // namespace mm::test

#pragma once
// The engine: owns every object, runs the frame in its fixed order, keeps time, invokes, routines,
// destruction and scene loading. One engine is current at a time; game code reaches it through the
// free functions at the bottom and through Time.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace mm {

/// A part of the engine that hooks into the frame (physics, animation, drawing, input, audio).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Step 1: read devices.
    virtual void SampleInput() {}
    /// Inside step 2, after FixedUpdate: advance the simulation by dt scaled seconds.
    virtual void FixedStep(float /*dt*/) {}
    /// Inside step 2, after the simulation: deliver contact callbacks.
    virtual void AfterFixedStep() {}
    /// Step 4, first: navigation (crowd agents move).
    virtual void Navigate(float /*dt*/) {}
    /// Step 4, after navigation: animation (state machines, hooks, root motion, IK).
    virtual void Animate(float /*dt*/) {}
    /// Step 4, last: effects that follow what has just moved (particles).
    virtual void SimulateEffects(float /*dt*/) {}
    /// Step 6: drawing (windowed or offscreen).
    virtual void Render() {}
    /// An object is about to be freed.
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}
};

/// Subscribers to an engine event.
template <class... A>
class Event {
public:
    /// Adds a listener; returns its id for Remove.
    int Add(std::function<void(A...)> fn) {
        listeners_.push_back({++next_, std::move(fn)});
        return next_;
    }
    /// Removes a listener by id.
    void Remove(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    /// Calls every listener (a copy, so listeners may add or remove).
    void Raise(A... args) {
        auto copy = listeners_;
        for (auto& l : copy) l.second(args...);
    }

private:
    std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
    int next_ = 0;
};

/// The clock of one engine.
struct Clock {
    double time = 0;                   ///< scaled seconds
    double unscaledTime = 0;           ///< real seconds
    double fixedTime = 0;              ///< scaled seconds covered by physics steps
    float deltaTime = 0;               ///< this frame, scaled
    float unscaledDeltaTime = 0;       ///< this frame, real
    float smoothDeltaTime = 0;         ///< smoothed deltaTime
    float fixedDeltaTime = 0.02f;      ///< physics step, scaled seconds
    float timeScale = 1;               ///< 0 freezes scaled time
    float maximumDeltaTime = 0.3333f;  ///< cap on a frame's scaled time
    int frameCount = 0;                ///< frames run
    bool inFixedStep = false;          ///< inside FixedUpdate / physics
    double fixedAccumulator = 0;
};

/// The runtime that runs a game.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; throws when there is none.
    static Engine& Current();
    /// True when an engine exists.
    static bool HasCurrent();

    // ---- the frame ----
    /// Runs one frame that covers `realSeconds` of real time.
    void Frame(double realSeconds);
    /// Runs n frames of 1/fps seconds each.
    void RunFrames(int n, double fps = 60);
    /// Runs frames of 1/fps until `seconds` of real time have passed.
    void RunSeconds(double seconds, double fps = 60);
    /// The clock.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // ---- subsystems ----
    /// Adds a subsystem; the engine owns it. The frame calls its steps in the frame's own order; within one
    /// step, subsystems are called in order of addition.
    template <class T, class... A>
    T* AddSubsystem(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        subsystems_.push_back(std::move(p));
        subsystemCache_.clear();
        return raw;
    }
    /// The subsystem of type T, or null.
    template <class T>
    T* GetSubsystem() const {
        // Asked for on every physics query: the answer is kept per type until the next subsystem comes.
        const size_t slot = detail::QueryType<T>::Id();
        if (slot < subsystemCache_.size() && subsystemCache_[slot].known)
            return static_cast<T*>(subsystemCache_[slot].found);
        T* found = nullptr;
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        if (subsystemCache_.size() <= slot) subsystemCache_.resize(slot + 1);
        subsystemCache_[slot] = {true, found};
        return found;
    }

    // ---- objects ----
    /// A new, empty object at the root of the scene (the active one by default).
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    /// Destroys an object or component at the end of the frame, or after `delay` seconds of scaled time.
    void Destroy(Object* target, float delay = 0);
    /// Destroys an object or component now.
    void DestroyImmediate(Object* target);
    /// Keeps a root object (and its hierarchy) alive across scene loads.
    void DontDestroyOnLoad(GameObject* go);
    /// Every live object, in creation order.
    std::vector<GameObject*> AllObjects() const;

    /// While a batch is open, new behaviours wait for Awake/OnEnable until it closes (used by content
    /// loading so references are set before any callback runs).
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // ---- finding ----
    /// An active object by name, or by "root/child" path from a root; null when none.
    GameObject* Find(std::string_view nameOrPath) const;
    /// An object by "root/child/..." path, inactive ones too when asked.
    GameObject* FindByPath(std::string_view path, bool includeInactive) const;
    /// The first active object with the tag.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object with the tag.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// The same appended to `out`, for callers that keep a list.
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// The first component of type T on an active object (any object when includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectOfType<T>(
            [&](T* t) {
                found = t;
                return true;
            },
            includeInactive);
        return found;
    }
    /// Every component of type T on active objects (every object when includeInactive), in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into `out` (cleared first), for callers that keep one list from frame to frame.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        ForEachObjectOfType<T>(
            [&](T* t) {
                out.push_back(t);
                return false;
            },
            includeInactive);
    }
    /// Calls fn(T*) for each component of type T as FindObjectsOfType lists them, until fn returns true.
    /// The engine keeps these lists as components come and go: no search of the scene, no allocation.
    /// fn must not add or destroy components.
    template <class T, class Fn>
    void ForEachObjectOfType(Fn&& fn, bool includeInactive = false) const {
        const KeptList& list = KeptListOf(detail::QueryType<T>::Id(), &IsA<T>);
        for (Component* c : list.members)
            if (includeInactive || c->gameObject()->activeInHierarchy())
                if (fn(c->template As<T>())) return;
    }
    /// Every object of the loaded scenes, scene by scene, depth first.
    std::vector<GameObject*> HierarchyOrder() const;
    /// The same into `out` (cleared first), for callers that keep one list from frame to frame.
    void HierarchyOrder(std::vector<GameObject*>& out) const;
    /// True when a comes before b in HierarchyOrder (both in loaded scenes).
    bool HierarchyBefore(const GameObject* a, const GameObject* b) const;
    /// Calls fn(GameObject*) for every object in HierarchyOrder, without building the list, until fn
    /// returns true; true when it stopped there. fn must not change the hierarchy.
    template <class Fn>
    bool VisitHierarchy(Fn&& fn) const {
        for (const auto& s : scenes_)
            if (s.get() != persistentScene_)
                for (GameObject* root : s->roots_)
                    if (VisitSubtree(root, fn)) return true;
        for (GameObject* root : persistentScene_->roots_)
            if (VisitSubtree(root, fn)) return true;
        return false;
    }

    // ---- scenes ----
    /// The scenes that can be loaded by name or index.
    void SetBuildList(std::vector<BuildEntry> entries) { buildList_ = std::move(entries); }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    /// Fills a freshly created scene from its content file (set by the content loader).
    std::function<void(Scene&)> sceneBuilder;
    /// The active scene (never null).
    Scene* activeScene() const { return activeScene_; }
    /// The scene that holds objects kept across loads.
    Scene* persistentScene() const { return persistentScene_; }
    /// Every loaded scene, the persistent one last.
    std::vector<Scene*> loadedScenes() const;
    /// Replaces the active scene at the end of this frame; false when no such scene is in the build list.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Loads over several frames; the operation's progress rises to 1 when the new scene is active.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Replaces the active scene now (tests and start-up); false when the name is unknown.
    bool LoadSceneNow(std::string_view name);
    /// Raised after a scene has been loaded and made active.
    Event<Scene&> sceneLoaded;
    /// Raised after a scene's objects have been destroyed.
    Event<const std::string&> sceneUnloaded;
    /// The error of the last failed scene load (empty when it succeeded).
    const std::string& lastLoadError() const { return lastLoadError_; }

    // ---- the guard ----
    /// Runs fn; an exception is logged at error level with the object and callback name, and the game goes on.
    template <class Fn>
    bool Guard(const Object* who, std::string_view callback, Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportCallbackError(who, callback, e.what());
        } catch (...) {
            ReportCallbackError(who, callback, "unknown exception");
        }
        return false;
    }

    // ---- used by Behaviour ----
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Behaviour* owner);
    void AddInvoke(Behaviour* owner, std::string_view op, float delay, float rate, bool repeating);
    void CancelInvokes(const Behaviour* owner, std::string_view op);
    bool HasInvoke(const Behaviour* owner, std::string_view op) const;
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void UpdateRunnable(Behaviour* b);
    void OnHierarchyActiveChanged(GameObject* go);
    void MarkActiveInHierarchy(GameObject* go, std::vector<Ref<GameObject>>& changed);
    /// A component joins the kept lists of its types (GameObject::Attach).
    void KeepComponent(Component* c);
    /// A component leaves them (it is destroyed, or its scene unloads).
    void ForgetComponent(Component* c);
    /// The order of objects in the hierarchy changed (re-parenting, sibling order, scene moves).
    void HierarchyReordered() { ++orderEpoch_; }
    /// Watched transforms that changed since the last call, each once, in the order they first changed,
    /// swapped into `out` (its old contents go); entries may be null (destroyed meanwhile). One watcher
    /// reads them: the physics world.
    void TakeMovedTransforms(std::vector<Transform*>& out);
    /// Used by Transform: a watched transform changed, or is destroyed while listed.
    void NoteMoved(Transform* t);
    void ForgetMoved(Transform* t);

private:
    // The components of one type in the loaded scenes, in hierarchy order once sorted.
    struct KeptList {
        bool (*test)(const Component*) = nullptr;  // is a component of the type
        std::vector<Component*> members;
        uint64_t sortedEpoch = 0;   // orderEpoch_ at which members were last known in order; 0: not sorted
        bool erasePending = false;  // members that left are still in the vector
    };
    template <class T>
    static bool IsA(const Component* c) {
        return c->template Is<T>();
    }
    template <class Fn>
    static bool VisitSubtree(GameObject* go, Fn& fn) {
        if (fn(go)) return true;
        for (Transform* child : go->transform()->children())
            if (VisitSubtree(child->gameObject(), fn)) return true;
        return false;
    }
    const KeptList& KeptListOf(size_t query, bool (*test)(const Component*)) const;
    const std::vector<KeptList*>& KeptListsOfClass(const Component* c) const;
    void ForgetComponents(const std::vector<Component*>& leaving);
    void CollectComponents(GameObject* root, std::vector<Component*>& out) const;
    bool ComponentBefore(const Component* a, const Component* b) const;
    int SceneRank(const Scene* s) const;

    enum CallbackList { kUpdate, kFixedUpdate, kLateUpdate, kCallbackLists };
    struct RoutineRec {
        uint64_t id;
        Ref<Behaviour> owner;
        Routine::Handle handle;
        int resumeFrame = 0;  // for NextFrame waits
        bool stopped = false;
    };
    struct InvokeRec {
        Ref<Behaviour> owner;
        std::string op;
        double due;
        float rate;
        bool repeating;
        uint64_t seq;
        bool cancelled = false;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
    };

    void ReportCallbackError(const Object* who, std::string_view callback, const char* what);
    void RunStarts();
    template <class Fn>
    void ForEachRunnable(CallbackList list, std::string_view callback, Fn&& fn);
    void RunFixedSteps();
    void RunInvokes();
    void RunRoutines();
    bool Resume(RoutineRec& r);
    void StepRoutine(size_t index);
    void FreeStoppedRoutines();
    bool WaitOver(const RoutineRec& r) const;
    void EndOfFrame();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Compact();
    int BuildIndexOf(std::string_view name) const;
    void PerformLoad(int buildIndex);
    void AddRoot(GameObject* go, Scene* scene);
    void RemoveRoot(GameObject* go);
    friend class GameObject;
    friend class Transform;

    Clock clock_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<BuildEntry> buildList_;
    // Behaviours that override each per-frame callback, in creation order; null when freed. Types that
    // leave a callback alone are never visited for it (10,000 idle behaviours cost nothing).
    std::vector<Behaviour*> lists_[kCallbackLists];
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> batchPending_;
    int batchDepth_ = 0;
    std::vector<RoutineRec> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesLocked_ = false;  // routines are stepping: stopped ones are freed afterwards, not now
    bool inFrame_ = false;         // inside Frame()
    std::vector<InvokeRec> invokes_;
    uint64_t nextInvokeSeq_ = 1;
    std::vector<std::pair<ObjectId, double>> delayedDestroys_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<PendingLoad> pendingLoads_;
    std::string lastLoadError_;
    bool needsCompact_ = false;
    struct SubsystemSlot {
        bool known = false;
        Subsystem* found = nullptr;
    };
    mutable std::vector<SubsystemSlot> subsystemCache_;         // GetSubsystem answers by query type
    mutable std::vector<std::unique_ptr<KeptList>> keptLists_;  // by query type; null: never asked for
    mutable std::vector<std::vector<KeptList*>> keptByClass_;   // by concrete class: the lists it belongs to
    mutable std::vector<uint8_t> keptByClassKnown_;             // keptByClass_ entry is up to date
    uint64_t orderEpoch_ = 1;
    std::vector<Component*> leavingScratch_;
    std::vector<Transform*> moved_;  // watched transforms changed since the last TakeMovedTransforms
};

// ---- what game code calls ----

/// An active object by name or path; null when none.
GameObject* Find(std::string_view nameOrPath);
/// The first active object with the tag; null when none.
GameObject* FindWithTag(std::string_view tag);
/// Every active object with the tag.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
/// Destroys at the end of the frame or after a delay in scaled seconds.
void Destroy(Object* target, float delay = 0);
template <class T>
void Destroy(const Ref<T>& target, float delay = 0) {
    if (T* t = target.Get()) Destroy(t, delay);
}
/// Destroys now.
void DestroyImmediate(Object* target);
/// Keeps the object across scene loads.
void DontDestroyOnLoad(GameObject* go);
/// The first component of type T in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

/// Scene changes as the game asks for them.
namespace SceneManager {
/// Loads the scene of that name at the end of the frame.
void LoadScene(std::string_view name);
/// Loads the scene at that build index at the end of the frame.
void LoadScene(int buildIndex);
/// Starts an asynchronous load.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
/// The active scene.
Scene& GetActiveScene();
/// Number of scenes in the build list.
int sceneCountInBuildSettings();
}  // namespace SceneManager

}  // namespace mm

// The engine: the frame and its steps, objects and their roots, moved transforms, the kept lists of
// components, and finding objects. Routines and invokes, destruction and scene loading live beside it
// in EngineRoutines.cpp, EngineDestruction.cpp and EngineScenes.cpp.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Scratch.h"

namespace mm {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    if (g_current) throw std::logic_error("only one engine may exist at a time");
    g_current = this;
    auto scene = std::make_unique<Scene>();
    scene->name = "Untitled";
    activeScene_ = scene.get();
    scenes_.push_back(std::move(scene));
    // The persistent scene sits at index 1 from the start, so its place in scenes_ is not its
    // place in the search order; loadedScenes and SceneRank both put it last.
    auto persistent = std::make_unique<Scene>();
    persistent->name = "DontDestroyOnLoad";
    persistentScene_ = persistent.get();
    scenes_.push_back(std::move(persistent));
}

Engine::~Engine() {
    // Destroy roots last-first so callbacks still find the engine.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        auto roots = (*it)->roots_;
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) DestroyObjectNow(*r);
    }
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    subsystems_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(double realSeconds) {
    Clock& c = clock_;
    inFrame_ = true;
    c.unscaledDeltaTime = static_cast<float>(realSeconds);
    c.unscaledTime += realSeconds;
    float scaled = static_cast<float>(realSeconds) * c.timeScale;
    // A long frame is cut to the maximum times the scale: with a maximum of 0.1, a scale of 0.5
    // and 1 real second, scaled is 0.5 but deltaTime becomes 0.05. unscaledTime still takes the
    // full second.
    c.deltaTime = std::min(scaled, c.maximumDeltaTime * std::max(c.timeScale, 0.0f));
    // Needed for a negative scale, where the minimum above is negative and time would run
    // backwards.
    if (c.timeScale <= 0) c.deltaTime = 0;
    c.time += c.deltaTime;
    c.smoothDeltaTime = c.frameCount == 0 ? c.deltaTime : c.smoothDeltaTime * 0.8f + c.deltaTime * 0.2f;

    // 1. input
    for (auto& s : subsystems_) Guard(nullptr, "SampleInput", [&] { s->SampleInput(); });
    // 2. physics steps
    RunStarts();
    RunFixedSteps();
    // 3. Update, invokes, routines
    RunStarts();
    ForEachRunnable(kUpdate, "Update", [](Behaviour* b) { b->Update(); });
    RunInvokes();
    RunRoutines();
    // 4. navigation, then animation, then the effects that follow them
    for (auto& s : subsystems_) Guard(nullptr, "Navigate", [&] { s->Navigate(c.deltaTime); });
    for (auto& s : subsystems_) Guard(nullptr, "Animate", [&] { s->Animate(c.deltaTime); });
    for (auto& s : subsystems_) Guard(nullptr, "SimulateEffects", [&] { s->SimulateEffects(c.deltaTime); });
    // 5. LateUpdate
    ForEachRunnable(kLateUpdate, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
    // 6. drawing
    for (auto& s : subsystems_) Guard(nullptr, "Render", [&] { s->Render(); });
    // 7. end of frame
    EndOfFrame();
    ++c.frameCount;
    inFrame_ = false;
}

void Engine::RunFrames(int n, double fps) {
    for (int i = 0; i < n; ++i) Frame(1.0 / fps);
}

void Engine::RunSeconds(double seconds, double fps) {
    // The small margin stops rounding from adding a frame: ten steps of 0.1 sum to
    // 0.9999999999999999 in doubles, which would fall short of 1.
    const double target = clock_.unscaledTime + seconds - 1e-9;
    while (clock_.unscaledTime < target) Frame(1.0 / fps);
}

template <class Fn>
void Engine::ForEachRunnable(CallbackList list, std::string_view callback, Fn&& fn) {
    // Walked by index because a callback may add behaviours and move the storage, or remove some,
    // which only empties their slots. n is taken once, so the list must not shrink during the
    // pass.
    std::vector<Behaviour*>& v = lists_[list];
    const size_t n = v.size();  // behaviours added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = v[i];
        if (b && b->runnable_ && b->started_) Guard(b, callback, [&] { fn(b); });
    }
}

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        // Swapped with a borrowed list, so both keep their storage: starting allocates nothing.
        Scratch<Ref<Behaviour>> batch;
        batch->swap(pendingStart_);
        for (auto& ref : *batch) {
            // A behaviour can be queued twice when it is disabled and enabled again before its
            // Start; the second entry finds started_ set and is dropped, as are entries whose
            // behaviour is gone.
            Behaviour* b = ref.Get();
            if (!b || b->started_ || !b->runnable_) {
                if (b && !b->started_ && !b->destroying_) pendingStart_.push_back(b);  // waits until enabled
                continue;
            }
            // Set first, so a Start that throws or that leads back here is not run again.
            b->started_ = true;
            Guard(b, "Start", [&] { b->Start(); });
        }
        // Behaviours that stay disabled keep waiting; stop when only those are left.
        bool progress = std::any_of(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Behaviour>& r) {
            Behaviour* b = r.Get();
            return b && b->runnable_ && !b->started_;
        });
        if (!progress) break;
    }
}

void Engine::RunFixedSteps() {
    Clock& c = clock_;
    if (c.timeScale <= 0) return;
    // Time left over carries into the next frame: with a step of 0.02 and frames of 0.05, the
    // first frame takes two steps and leaves 0.01, the next takes three and leaves none.
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    const float saved = c.deltaTime;
    while (c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime && steps < 16) {
        c.inFixedStep = true;
        // Callbacks that read deltaTime get the length of the step; the frame's own value is put
        // back after the loop.
        c.deltaTime = c.fixedDeltaTime;
        ForEachRunnable(kFixedUpdate, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        for (auto& s : subsystems_) Guard(nullptr, "FixedStep", [&] { s->FixedStep(c.fixedDeltaTime); });
        for (auto& s : subsystems_) Guard(nullptr, "AfterFixedStep", [&] { s->AfterFixedStep(); });
        c.fixedTime += c.fixedDeltaTime;
        c.fixedAccumulator -= c.fixedDeltaTime;
        ++steps;
    }
    // At the limit the rest is dropped: a deltaTime of 0.5 with a step of 0.02 runs 16 steps, 0.32
    // in all, and loses 0.18 of simulated time.
    if (steps == 16) c.fixedAccumulator = 0;  // never spiral after a long stall
    c.inFixedStep = false;
    c.deltaTime = saved;
}

void Engine::ReportCallbackError(const Object* who, std::string_view callback, const char* what) {
    std::string where = who ? who->DebugName() : std::string("engine");
    if (auto* c = dynamic_cast<const Component*>(who)) where = c->TypeName() + " on " + c->gameObject()->Path();
    LogError("Exception in " + where + " " + std::string(callback) + ": " + what);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Scene* scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(name);
    raw->engineIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    // The transform must exist before AddRoot, which writes its sibling index.
    raw->transform_ = static_cast<Transform*>(raw->Attach(std::unique_ptr<Component>(new Transform())));
    AddRoot(raw, scene ? scene : activeScene_);
    raw->activeInHierarchy_ = raw->activeSelf_;
    return raw;
}

// A root's siblingIndex_ equals its position in roots_, and HierarchyBefore relies on that. The
// object must not be in a scene's list already.
void Engine::AddRoot(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    go->transform_->siblingIndex_ = static_cast<int>(scene->roots_.size());
    scene->roots_.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), go);
    if (it == roots.end()) return;
    // The roots after the gap are renumbered: taking B out of A, B, C, D leaves C at 1 and D at 2.
    // The removed object keeps its old scene_ and index until they are set again.
    it = roots.erase(it);
    for (; it != roots.end(); ++it) (*it)->transform_->siblingIndex_ = static_cast<int>(it - roots.begin());
}

// ---------------------------------------------------------------- moved transforms

void Engine::NoteMoved(Transform* t) {
    t->movedSlot_ = moved_.size();
    moved_.push_back(t);
}

void Engine::ForgetMoved(Transform* t) {
    // The slot is emptied, not erased, so the slots noted by other transforms stay right.
    // TakeMovedTransforms can therefore hand out null entries.
    if (t->movedSlot_ < moved_.size() && moved_[t->movedSlot_] == t) moved_[t->movedSlot_] = nullptr;
    t->movedSlot_ = Transform::kNotMoved;
}

void Engine::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(moved_);
    for (Transform* t : out)
        if (t) t->movedSlot_ = Transform::kNotMoved;
}

// ---------------------------------------------------------------- kept lists

void Engine::KeepComponent(Component* c) {
    c->kept_ = true;
    for (KeptList* list : KeptListsOfClass(c)) {
        list->members.push_back(c);
        list->sortedEpoch = 0;  // checked (and sorted when needed) at the next question
    }
}

void Engine::ForgetComponent(Component* c) {
    leavingScratch_.clear();
    leavingScratch_.push_back(c);
    ForgetComponents(leavingScratch_);
    leavingScratch_.clear();
}

// Marks first and erases afterwards, so a whole subtree costs one pass over each affected list.
// The components must still be alive: their class is looked up here and their kept_ flag is read
// during the erase.
void Engine::ForgetComponents(const std::vector<Component*>& leaving) {
    bool any = false;
    for (Component* c : leaving) {
        if (!c->kept_) continue;
        c->kept_ = false;
        for (KeptList* list : KeptListsOfClass(c)) {
            list->erasePending = true;
            any = true;
        }
    }
    if (!any) return;
    // Erasing keeps the order of the rest.
    for (auto& list : keptLists_)
        if (list && list->erasePending) {
            std::erase_if(list->members, [](const Component* c) { return !c->kept_; });
            list->erasePending = false;
        }
}

void Engine::CollectComponents(GameObject* root, std::vector<Component*>& out) const {
    for (auto& c : root->components_) out.push_back(c.get());
    for (Transform* child : root->transform_->children_) CollectComponents(child->gameObject(), out);
}

// The lists a class belongs to are worked out once, from the first component of that class, and
// remembered. That requires every test to depend on the concrete type alone, not on the state of
// one component.
const std::vector<Engine::KeptList*>& Engine::KeptListsOfClass(const Component* c) const {
    const uint32_t cls = c->concreteType_;
    if (keptByClass_.size() <= cls) {
        keptByClass_.resize(cls + 1);
        keptByClassKnown_.resize(cls + 1, 0);
    }
    if (!keptByClassKnown_[cls]) {
        auto& lists = keptByClass_[cls];
        lists.clear();
        for (auto& list : keptLists_)
            if (list && list->test(c)) lists.push_back(list.get());
        keptByClassKnown_[cls] = 1;
    }
    return keptByClass_[cls];
}

// Each query number has its own slot and must always come with the same test: test is stored when
// the list is made and ignored afterwards.
const Engine::KeptList& Engine::KeptListOf(size_t query, bool (*test)(const Component*)) const {
    if (keptLists_.size() <= query) keptLists_.resize(query + 1);
    std::unique_ptr<KeptList>& slot = keptLists_[query];
    if (!slot) {
        // The first question about a type searches once; from then on the list follows the scene.
        slot = std::make_unique<KeptList>();
        slot->test = test;
        for (const auto& o : objects_)
            if (o)
                for (const auto& c : o->components_)
                    if (c->kept_ && test(c.get())) slot->members.push_back(c.get());
        // A new list makes the remembered answer of every class incomplete, so all are worked out
        // again on next use.
        std::fill(keptByClassKnown_.begin(), keptByClassKnown_.end(), uint8_t{0});
    }
    KeptList& list = *slot;
    if (list.sortedEpoch != orderEpoch_) {
        auto before = [this](const Component* a, const Component* b) { return ComponentBefore(a, b); };
        if (!std::is_sorted(list.members.begin(), list.members.end(), before))
            std::sort(list.members.begin(), list.members.end(), before);
        list.sortedEpoch = orderEpoch_;
    }
    return list;
}

bool Engine::ComponentBefore(const Component* a, const Component* b) const {
    const GameObject* ga = a->gameObject_;
    const GameObject* gb = b->gameObject_;
    if (ga != gb) return HierarchyBefore(ga, gb);
    for (const auto& c : ga->components_) {
        // Whichever is met first comes first. Equal arguments give false, which std::sort requires
        // of its comparison.
        if (c.get() == a) return a != b;
        if (c.get() == b) return false;
    }
    return false;
}

// With scenes_ holding Untitled, DontDestroyOnLoad and a third scene, the ranks are 0, 3 and 2. A
// scene that is not in the list gets -1 and sorts before the rest.
int Engine::SceneRank(const Scene* s) const {
    if (s == persistentScene_) return static_cast<int>(scenes_.size());
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].get() == s) return static_cast<int>(i);
    return -1;
}

// Lifts the deeper transform to the other's depth, then both until they share a parent, and
// compares siblings there. For A/B/C against A/D, C is lifted to B; B and D share A, so their
// sibling indices decide.
bool Engine::HierarchyBefore(const GameObject* a, const GameObject* b) const {
    if (a == b) return false;
    const Transform* ta = a->transform_;
    const Transform* tb = b->transform_;
    int da = 0, db = 0;
    for (const Transform* t = ta->parent_; t; t = t->parent_) ++da;
    for (const Transform* t = tb->parent_; t; t = t->parent_) ++db;
    // Depth first: an ancestor comes before its descendants.
    const int aDepth = da, bDepth = db;
    while (da > db) ta = ta->parent_, --da;
    while (db > da) tb = tb->parent_, --db;
    if (ta == tb) return aDepth < bDepth;
    while (ta->parent_ != tb->parent_) ta = ta->parent_, tb = tb->parent_;
    // Roots of different scenes number their siblings separately, so the scene's rank decides
    // between them.
    if (!ta->parent_) {
        const Scene* sa = ta->gameObject()->scene_;
        const Scene* sb = tb->gameObject()->scene_;
        if (sa != sb) return SceneRank(sa) < SceneRank(sb);
    }
    return ta->siblingIndex_ < tb->siblingIndex_;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

void Engine::Register(Behaviour* b) {
    const TypeDesc* d = Types().TypeOf(*b);
    const bool flags[kCallbackLists] = {!d || d->hasUpdate, !d || d->hasFixedUpdate, !d || d->hasLateUpdate};
    for (int l = 0; l < kCallbackLists; ++l) {
        b->listSlot_[l] = flags[l] ? lists_[l].size() : Behaviour::kNoSlot;
        if (flags[l]) lists_[l].push_back(b);
    }
}

void Engine::Unregister(Behaviour* b) {
    // Slots are emptied rather than erased, so a running pass and the other behaviours' slots are
    // not shifted.
    for (int l = 0; l < kCallbackLists; ++l)
        if (b->listSlot_[l] != Behaviour::kNoSlot) lists_[l][b->listSlot_[l]] = nullptr;
    needsCompact_ = true;
}

// Brings a behaviour in line with its active and enabled state and makes the callbacks that are
// due. Awake needs only an active object, so a disabled behaviour gets it too; OnEnable and
// OnDisable alternate through enabledCalled_. Inside a batch the behaviour is only queued for
// EndBatch.
void Engine::UpdateRunnable(Behaviour* b) {
    if (batchDepth_ > 0) {
        batchPending_.push_back(b);
        return;
    }
    GameObject* go = b->gameObject();
    auto active = [&] { return go->activeInHierarchy_ && !b->destroying_ && !go->destroying_; };
    // Awake can destroy the behaviour, so b may be used after a callback only while the Ref is
    // alive.
    Ref<Behaviour> ref(b);
    if (active() && !b->awoken_) {
        b->awoken_ = true;
        Guard(b, "Awake", [&] { b->Awake(); });
        if (!ref.Alive()) return;
    }
    // Read again: Awake may have deactivated the object or disabled the behaviour.
    const bool want = active() && b->enabled_ && b->awoken_;
    if (want && !b->enabledCalled_) {
        // Both flags are set before OnEnable, so a nested call made from it does not repeat
        // OnEnable and can still run OnDisable.
        b->enabledCalled_ = true;
        b->runnable_ = true;
        if (!b->started_) pendingStart_.push_back(b);
        Guard(b, "OnEnable", [&] { b->OnEnable(); });
    } else if (!want && b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->runnable_ = false;
        Guard(b, "OnDisable", [&] { b->OnDisable(); });
    }
    if (ref.Alive()) b->runnable_ = b->enabledCalled_;
}

void Engine::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Only the outermost end gets here. The queue is moved out first because Awake and OnEnable
    // may open batches of their own and add to it. A behaviour queued twice finds nothing left to
    // do the second time.
    auto pending = std::move(batchPending_);
    batchPending_.clear();
    for (auto& ref : pending)
        if (Behaviour* b = ref.Get()) UpdateRunnable(b);
}

void Engine::OnHierarchyActiveChanged(GameObject* go) {
    // First the whole subtree takes its new state, then its behaviours hear of it in hierarchy order:
    // a parent's OnEnable already sees its children active (and finds their components).
    Scratch<Ref<GameObject>> changed;
    MarkActiveInHierarchy(go, *changed);
    for (const Ref<GameObject>& r : *changed) {
        GameObject* g = r.Get();
        if (!g) continue;
        const bool now = g->activeInHierarchy_;
        // The size is read anew each time because a callback may add or remove components, and the
        // walk ends if the object itself dies.
        for (size_t i = 0; i < g->components_.size() && r.Alive(); ++i)
            if (auto* b = g->components_[i]->As<Behaviour>()) {
                UpdateRunnable(b);
                if (!now) StopRoutines(b);
            }
    }
}

// Parents must be settled before children, since each state is read from the parent's
// activeInHierarchy_. Only objects whose state flips are listed: a child with activeSelf_ off
// stays inactive and is left out when its parent goes active.
void Engine::MarkActiveInHierarchy(GameObject* go, std::vector<Ref<GameObject>>& changed) {
    const bool parentActive = !go->transform_->parent() || go->transform_->parent()->gameObject()->activeInHierarchy_;
    const bool now = go->activeSelf_ && parentActive;
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        changed.emplace_back(go);
    }
    for (Transform* t : go->transform_->children()) MarkActiveInHierarchy(t->gameObject(), changed);
}

// ---------------------------------------------------------------- finding

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.get() != persistentScene_) out.push_back(s.get());
    out.push_back(persistentScene_);
    return out;
}

std::vector<GameObject*> Engine::HierarchyOrder() const {
    std::vector<GameObject*> out;
    HierarchyOrder(out);
    return out;
}

void Engine::HierarchyOrder(std::vector<GameObject*>& out) const {
    out.clear();
    VisitHierarchy([&out](GameObject* g) {
        out.push_back(g);
        return false;
    });
}

// For /A/B/C the root name is A and the rest, B/C, is looked up below it. Several roots may share
// a name, so one without a match does not end the search.
GameObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* s : loadedScenes())
        for (GameObject* r : s->roots_) {
            if (r->name != rootName || r->destroying_) continue;
            if (!includeInactive && !r->activeInHierarchy_) continue;
            if (slash == std::string_view::npos) return r;
            Transform* t = r->transform_->Find(path.substr(slash + 1));
            if (t && (includeInactive || t->gameObject()->activeInHierarchy_)) return t->gameObject();
        }
    return nullptr;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath, false);
    GameObject* found = nullptr;
    VisitHierarchy([&](GameObject* g) {
        if (g->activeInHierarchy_ && !g->destroying_ && g->name == nameOrPath) found = g;
        return found != nullptr;
    });
    return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitHierarchy([&](GameObject* g) {
        if (g->activeInHierarchy_ && !g->destroying_ && g->tag == tag) found = g;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

// Appends without clearing, unlike HierarchyOrder, so a caller that reuses the vector must empty
// it first.
void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    VisitHierarchy([&](GameObject* g) {
        if (g->activeInHierarchy_ && !g->destroying_ && g->tag == tag) out.push_back(g);
        return false;
    });
}

// ---------------------------------------------------------------- free functions

GameObject* Find(std::string_view n) {
    return Engine::Current().Find(n);
}
GameObject* FindWithTag(std::string_view t) {
    return Engine::Current().FindWithTag(t);
}
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view t) {
    return Engine::Current().FindGameObjectsWithTag(t);
}
void Destroy(Object* target, float delay) {
    Engine::Current().Destroy(target, delay);
}
void DestroyImmediate(Object* target) {
    Engine::Current().DestroyImmediate(target);
}
void DontDestroyOnLoad(GameObject* go) {
    Engine::Current().DontDestroyOnLoad(go);
}

namespace SceneManager {
void LoadScene(std::string_view name) {
    Engine::Current().LoadScene(name);
}
void LoadScene(int buildIndex) {
    Engine::Current().LoadScene(buildIndex);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    return Engine::Current().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
    return Engine::Current().LoadSceneAsync(buildIndex);
}
Scene& GetActiveScene() {
    return *Engine::Current().activeScene();
}
int sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().buildList().size());
}
}  // namespace SceneManager

}  // namespace mm

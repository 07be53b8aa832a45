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

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- the frame

void Engine::Frame(double realSeconds) {
    Clock& c = clock_;
    inFrame_ = true;
    c.unscaledDeltaTime = static_cast<float>(realSeconds);
    c.unscaledTime += realSeconds;
    float scaled = static_cast<float>(realSeconds) * c.timeScale;
    c.deltaTime = std::min(scaled, c.maximumDeltaTime * std::max(c.timeScale, 0.0f));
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
    const double target = clock_.unscaledTime + seconds - 1e-9;
    while (clock_.unscaledTime < target) Frame(1.0 / fps);
}

template <class Fn>
void Engine::ForEachRunnable(CallbackList list, std::string_view callback, Fn&& fn) {
    std::vector<Behaviour*>& v = lists_[list];
    const size_t n = v.size();  // behaviours added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = v[i];
        if (b && b->runnable_ && b->started_) Guard(b, callback, [&] { fn(b); });
    }
}

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            if (!b || b->started_ || !b->runnable_) {
                if (b && !b->started_ && !b->destroying_) pendingStart_.push_back(b);  // waits until enabled
                continue;
            }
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
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    const float saved = c.deltaTime;
    while (c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime && steps < 16) {
        c.inFixedStep = true;
        c.deltaTime = c.fixedDeltaTime;
        ForEachRunnable(kFixedUpdate, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        for (auto& s : subsystems_) Guard(nullptr, "FixedStep", [&] { s->FixedStep(c.fixedDeltaTime); });
        for (auto& s : subsystems_) Guard(nullptr, "AfterFixedStep", [&] { s->AfterFixedStep(); });
        c.fixedTime += c.fixedDeltaTime;
        c.fixedAccumulator -= c.fixedDeltaTime;
        ++steps;
    }
    if (steps == 16) c.fixedAccumulator = 0;  // never spiral after a long stall
    c.inFixedStep = false;
    c.deltaTime = saved;
}

void Engine::RunInvokes() {
    // Due invokes run in due order; repeating ones are rescheduled, at most once per frame.
    Scratch<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= clock_.time + 1e-9) due->push_back(i);
    if (due->empty()) return;
    std::sort(due->begin(), due->end(), [&](size_t a, size_t b) {
        const auto &x = invokes_[a], &y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    Scratch<uint64_t> seqs;
    for (size_t i : *due) seqs->push_back(invokes_[i].seq);
    for (uint64_t seq : *seqs) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeRec& r) { return r.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        Behaviour* b = it->owner.Get();
        const std::string op = it->op;
        if (!b) {
            it->cancelled = true;
            continue;
        }
        if (it->repeating) {
            it->due += std::max(it->rate, 1e-4f);
            if (it->due <= clock_.time) it->due = clock_.time + std::max(it->rate, 1e-4f);
        } else {
            it->cancelled = true;
        }
        const TypeDesc* type = Types().TypeOf(*b);
        Guard(b, op, [&] {
            std::string why;
            if (!type || !type->Call(b, op, Arg{}, &why)) LogError("Invoke: " + b->DebugName() + " has no operation " + op + " (" + why + ")");
        });
    }
    std::erase_if(invokes_, [](const InvokeRec& r) { return r.cancelled; });
}

bool Engine::WaitOver(const RoutineRec& r) const {
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return clock_.frameCount >= r.resumeFrame;
        case RoutineWait::Kind::ScaledSeconds: return clock_.time + 1e-9 >= w.until;
        case RoutineWait::Kind::RealSeconds: return clock_.unscaledTime + 1e-9 >= w.until;
        case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
        case RoutineWait::Kind::Async: return !w.operation || w.operation->isDone();
    }
    return true;
}

bool Engine::Resume(RoutineRec& r) {
    Behaviour* owner = r.owner.Get();
    Guard(owner, "routine", [&] {
        r.handle.resume();
        if (auto e = r.handle.promise().exception) {
            r.handle.promise().exception = nullptr;
            r.stopped = true;
            std::rethrow_exception(e);
        }
    });
    if (r.handle.done()) r.stopped = true;
    // Between frames (start-up, tests) the next frame is the coming one; inside a frame it is the one after.
    r.resumeFrame = clock_.frameCount + (inFrame_ ? 1 : 0);
    return !r.stopped;
}

void Engine::StepRoutine(size_t index) {
    // The step may start routines (routines_ grows) or stop this one: work on a copy, then write it back.
    RoutineRec rec = routines_[index];
    Resume(rec);
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineRec& r) { return r.id == rec.id; });
    if (it != routines_.end()) {
        const bool stoppedMeanwhile = it->stopped;
        *it = rec;
        it->stopped = it->stopped || stoppedMeanwhile;
    }
}

void Engine::FreeStoppedRoutines() {
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineRec& r) { return !r.handle; });
}

void Engine::RunRoutines() {
    const bool wasLocked = routinesLocked_;
    routinesLocked_ = true;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Behaviour* owner = routines_[i].owner.Get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        bool over = false;
        Guard(owner, "routine wait", [&] { over = WaitOver(routines_[i]); });
        if (over) StepRoutine(i);
    }
    routinesLocked_ = wasLocked;
    if (!routinesLocked_) FreeStoppedRoutines();
}

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        LogWarning("Routine could not be started because " + owner->DebugName() + " is inactive");
        return {};
    }
    // Listed before its first step, so a stop from inside that step (or from a routine it starts) finds it.
    const uint64_t id = nextRoutineId_++;
    routines_.push_back(RoutineRec{id, owner, routine.Release()});
    const bool wasLocked = routinesLocked_;
    routinesLocked_ = true;
    StepRoutine(routines_.size() - 1);
    routinesLocked_ = wasLocked;
    if (!routinesLocked_) FreeStoppedRoutines();
    return {id};
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r.id == h.id) r.stopped = true;
    // While routines run, a stopped one finishes its step and is freed after the pass.
    if (!routinesLocked_) FreeStoppedRoutines();
}

void Engine::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r.owner.id() == owner->id()) r.stopped = true;
    if (!routinesLocked_) FreeStoppedRoutines();
}

void Engine::AddInvoke(Behaviour* owner, std::string_view op, float delay, float rate, bool repeating) {
    invokes_.push_back(InvokeRec{owner, std::string(op), clock_.time + std::max(delay, 0.0f), rate, repeating, nextInvokeSeq_++});
}

void Engine::CancelInvokes(const Behaviour* owner, std::string_view op) {
    for (auto& r : invokes_)
        if (r.owner.id() == owner->id() && (op.empty() || r.op == op)) r.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour* owner, std::string_view op) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeRec& r) {
        return !r.cancelled && r.owner.id() == owner->id() && (op.empty() || r.op == op);
    });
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
    raw->transform_ = static_cast<Transform*>(raw->Attach(std::unique_ptr<Component>(new Transform())));
    AddRoot(raw, scene ? scene : activeScene_);
    raw->activeInHierarchy_ = raw->activeSelf_;
    return raw;
}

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
    it = roots.erase(it);
    for (; it != roots.end(); ++it) (*it)->transform_->siblingIndex_ = static_cast<int>(it - roots.begin());
}

// ---------------------------------------------------------------- moved transforms

void Engine::NoteMoved(Transform* t) {
    t->movedSlot_ = moved_.size();
    moved_.push_back(t);
}

void Engine::ForgetMoved(Transform* t) {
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
        if (c.get() == a) return a != b;
        if (c.get() == b) return false;
    }
    return false;
}

int Engine::SceneRank(const Scene* s) const {
    if (s == persistentScene_) return static_cast<int>(scenes_.size());
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].get() == s) return static_cast<int>(i);
    return -1;
}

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
    for (int l = 0; l < kCallbackLists; ++l)
        if (b->listSlot_[l] != Behaviour::kNoSlot) lists_[l][b->listSlot_[l]] = nullptr;
    needsCompact_ = true;
}

void Engine::UpdateRunnable(Behaviour* b) {
    if (batchDepth_ > 0) {
        batchPending_.push_back(b);
        return;
    }
    GameObject* go = b->gameObject();
    auto active = [&] { return go->activeInHierarchy_ && !b->destroying_ && !go->destroying_; };
    Ref<Behaviour> ref(b);
    if (active() && !b->awoken_) {
        b->awoken_ = true;
        Guard(b, "Awake", [&] { b->Awake(); });
        if (!ref.Alive()) return;
    }
    // Read again: Awake may have deactivated the object or disabled the behaviour.
    const bool want = active() && b->enabled_ && b->awoken_;
    if (want && !b->enabledCalled_) {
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
        for (size_t i = 0; i < g->components_.size() && r.Alive(); ++i)
            if (auto* b = g->components_[i]->As<Behaviour>()) {
                UpdateRunnable(b);
                if (!now) StopRoutines(b);
            }
    }
}

void Engine::MarkActiveInHierarchy(GameObject* go, std::vector<Ref<GameObject>>& changed) {
    const bool parentActive = !go->transform_->parent() || go->transform_->parent()->gameObject()->activeInHierarchy_;
    const bool now = go->activeSelf_ && parentActive;
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        changed.emplace_back(go);
    }
    for (Transform* t : go->transform_->children()) MarkActiveInHierarchy(t->gameObject(), changed);
}

void Engine::Destroy(Object* target, float delay) {
    if (!target) return;
    if (delay > 0) delayedDestroys_.push_back({target->id(), clock_.time + delay});
    else destroyQueue_.push_back(target->id());
}

void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(c);
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->Is<Transform>()) {
        LogError("A transform cannot be destroyed on its own: destroy " + c->gameObject()->Path() + " instead");
        return;
    }
    GameObject* go = c->gameObject();
    if (auto* b = c->As<Behaviour>()) {
        if (b->destroying_) return;
        b->destroying_ = true;
        Ref<Behaviour> ref(b);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->runnable_ = false;
            Guard(b, "OnDisable", [&] { b->OnDisable(); });
        }
        if (!ref.Alive()) return;
        StopRoutines(b);
        CancelInvokes(b, {});
        if (b->awoken_) Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
        if (!ref.Alive()) return;
    }
    ForgetComponent(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> dead = std::move(*it);
        list.erase(it);
    }
}

void Engine::DestroyObjectNow(GameObject* go) {
    if (!go || go->destroying_) return;
    // Collect the subtree, mark it, then run callbacks before anything is freed.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (GameObject* g : subtree) g->destroying_ = true;
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = g->components_[i]->As<Behaviour>()) {
                b->destroying_ = true;
                StopRoutines(b);
                CancelInvokes(b, {});
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    b->runnable_ = false;
                    Guard(b, "OnDisable", [&] { b->OnDisable(); });
                }
            }
    }
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = g->components_[i]->As<Behaviour>())
                if (b->awoken_) Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    for (auto& s : subsystems_)
        for (auto& r : refs)
            if (GameObject* g = r.Get()) s->OnObjectDestroyed(*g);
    if (!refs.front().Alive()) return;
    // Unlink the top from its parent or scene, then free deepest first.
    if (go->transform_->parent_) go->transform_->parent_->DetachChild(go->transform_);
    else RemoveRoot(go);
    {
        std::vector<Component*> leaving;
        for (auto& r : refs)
            if (GameObject* g = r.Get())
                for (auto& c : g->components_) leaving.push_back(c.get());
        ForgetComponents(leaving);
    }
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) continue;
        size_t idx = g->engineIndex_;
        // Free components before the object so their destructors still see it.
        while (!g->components_.empty()) g->components_.pop_back();
        objects_[idx].reset();
        needsCompact_ = true;
    }
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform_->root();
    if (root != go->transform_) {
        LogWarning("DontDestroyOnLoad only works for root objects: " + go->Path());
        return;
    }
    if (go->scene_ == persistentScene_) return;
    RemoveRoot(go);
    AddRoot(go, persistentScene_);
    HierarchyReordered();
}

void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (int l = 0; l < kCallbackLists; ++l) {
        auto& v = lists_[l];
        std::erase(v, nullptr);
        for (size_t i = 0; i < v.size(); ++i) v[i]->listSlot_[l] = i;
    }
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        objects_[r]->engineIndex_ = w;
        if (w != r) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
}

void Engine::EndOfFrame() {
    for (auto& [id, due] : delayedDestroys_)
        if (due <= clock_.time + 1e-9) {
            destroyQueue_.push_back(id);
            id = ObjectId{};
        }
    std::erase_if(delayedDestroys_, [](auto& p) { return p.first.index == 0; });
    while (!destroyQueue_.empty()) {
        Scratch<ObjectId> queue;
        queue->swap(destroyQueue_);  // destruction may queue more: those go round again
        for (ObjectId id : *queue) DestroyImmediate(Object::Lookup(id));
    }
    // Async loads advance one step a frame; the load itself happens here.
    for (auto& p : pendingLoads_)
        if (p.op && !p.op->done_ && p.op->framesLeft_ > 0) {
            --p.op->framesLeft_;
            p.op->progress_ = std::min(0.9f, p.op->progress_ + 0.1f);
        }
    auto ready = std::find_if(pendingLoads_.begin(), pendingLoads_.end(), [](const PendingLoad& p) { return !p.op || p.op->framesLeft_ == 0; });
    if (ready != pendingLoads_.end()) {
        PendingLoad load = *ready;
        pendingLoads_.erase(pendingLoads_.begin(), ready + 1);  // a newer request replaces older ones
        PerformLoad(load.buildIndex);
        if (load.op) {
            load.op->progress_ = 1;
            load.op->done_ = true;
        }
    }
    Compact();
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

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    VisitHierarchy([&](GameObject* g) {
        if (g->activeInHierarchy_ && !g->destroying_ && g->tag == tag) out.push_back(g);
        return false;
    });
}

// ---------------------------------------------------------------- scenes

int Engine::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return LoadScene(index);
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        LogError("No scene at build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoads_.push_back({buildIndex, nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        LogError("No scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->framesLeft_ = 10;
    pendingLoads_.push_back({buildIndex, op});
    return op;
}

bool Engine::LoadSceneNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    PerformLoad(index);
    return lastLoadError_.empty();
}

void Engine::PerformLoad(int buildIndex) {
    // Unload the active scene (and any other non-persistent one).
    std::vector<std::unique_ptr<Scene>> old;
    for (auto& s : scenes_)
        if (s.get() != persistentScene_) old.push_back(std::move(s));
    std::erase(scenes_, nullptr);
    HierarchyReordered();
    // Out of the loaded scenes now: searches no longer see these objects while they are destroyed.
    {
        std::vector<Component*> leaving;
        for (auto& s : old)
            for (GameObject* root : s->roots_) CollectComponents(root, leaving);
        ForgetComponents(leaving);
    }
    for (auto& s : old) {
        auto roots = s->roots_;
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) DestroyObjectNow(*r);
        s->loaded_ = false;
        sceneUnloaded.Raise(s->name);
    }
    auto scene = std::make_unique<Scene>();
    scene->name = buildList_[buildIndex].name;
    scene->path = buildList_[buildIndex].path;
    scene->buildIndex = buildIndex;
    activeScene_ = scene.get();
    scenes_.insert(scenes_.begin(), std::move(scene));
    lastLoadError_.clear();
    if (sceneBuilder) {
        try {
            sceneBuilder(*activeScene_);
        } catch (const ContentError& e) {
            lastLoadError_ = e.what();
            LogError("Scene '" + activeScene_->name + "' did not load: " + lastLoadError_);
        }
    }
    sceneLoaded.Raise(*activeScene_);
}

// ---------------------------------------------------------------- free functions

GameObject* Find(std::string_view n) { return Engine::Current().Find(n); }
GameObject* FindWithTag(std::string_view t) { return Engine::Current().FindWithTag(t); }
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view t) { return Engine::Current().FindGameObjectsWithTag(t); }
void Destroy(Object* target, float delay) { Engine::Current().Destroy(target, delay); }
void DestroyImmediate(Object* target) { Engine::Current().DestroyImmediate(target); }
void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }

namespace SceneManager {
void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) { return Engine::Current().LoadSceneAsync(name); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return Engine::Current().LoadSceneAsync(buildIndex); }
Scene& GetActiveScene() { return *Engine::Current().activeScene(); }
int sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList().size()); }
}  // namespace SceneManager

}  // namespace mm

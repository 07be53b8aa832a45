// Destruction: what Destroy queues, what happens to a component or an object when it goes, objects
// kept across scene loads, and the end of the frame that carries out the queue.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Scratch.h"

namespace mm {

void Engine::Destroy(Object* target, float delay) {
    if (!target) return;
    if (delay > 0)
        delayedDestroys_.push_back({target->id(), clock_.time + delay});
    else
        destroyQueue_.push_back(target->id());
}

void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponentNow(c);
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
        ++go->componentsVersion_;
    }
}

void Engine::DestroyObjectNow(GameObject* go) {
    if (!go || go->destroying_) return;
    // Collect the subtree, mark it, then run callbacks before anything is freed. The lists are borrowed
    // scratch (a callback may destroy more objects, and borrows its own), so destroying allocates nothing
    // once they have grown to the largest subtree destroyed.
    Scratch<GameObject*> stack;
    Scratch<Ref<GameObject>> subtree;
    auto& refs = *subtree;
    stack->push_back(go);
    while (!stack->empty()) {
        GameObject* g = stack->back();
        stack->pop_back();
        refs.emplace_back(g);
        g->destroying_ = true;
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
            stack->push_back((*it)->gameObject());
    }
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
    if (go->transform_->parent_)
        go->transform_->parent_->DetachChild(go->transform_);
    else
        RemoveRoot(go);
    {
        Scratch<Component*> leaving;
        for (auto& r : refs)
            if (GameObject* g = r.Get())
                for (auto& c : g->components_) leaving->push_back(c.get());
        ForgetComponents(*leaving);
    }
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) continue;
        size_t idx = g->engineIndex_;
        // Free components before the object so their destructors still see it.
        while (!g->components_.empty()) {
            g->components_.pop_back();
            ++g->componentsVersion_;
        }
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
    auto ready = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                              [](const PendingLoad& p) { return !p.op || p.op->framesLeft_ == 0; });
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

}  // namespace mm

// Scene loading: build indices, loads asked for now or as an operation that finishes later, and the
// load itself at the end of a frame.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Scratch.h"

namespace mm {

// Scans from the front, so when two entries share a name the earlier one wins. Returns -1 for an
// unknown name, which the callers test as index < 0.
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
    // Only queued here: true means the load was accepted, not that the scene is up. The null
    // second member marks a load nobody holds an operation for.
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
    // The queue and the caller share the operation, so it outlives whichever lets go first.
    pendingLoads_.push_back({buildIndex, op});
    return op;
}

bool Engine::LoadSceneNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    // Skips the queue and swaps scenes before returning. PerformLoad clears lastLoadError_ and
    // sets it again only on a ContentError, so empty means the build went through.
    PerformLoad(index);
    return lastLoadError_.empty();
}

void Engine::PerformLoad(int buildIndex) {
    // Unload the active scene (and any other non-persistent one).
    std::vector<std::unique_ptr<Scene>> old;
    // Moving leaves null entries behind in scenes_, which the erase below removes before anything
    // walks the list again.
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
        // Walks a copy, last root first, so the loop stays valid if destroying a root edits
        // roots_.
        auto roots = s->roots_;
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) DestroyObjectNow(*r);
        s->loaded_ = false;
        sceneUnloaded.Raise(s->name);
    }
    auto scene = std::make_unique<Scene>();
    scene->name = buildList_[buildIndex].name;
    scene->path = buildList_[buildIndex].path;
    scene->buildIndex = buildIndex;
    // Taken before the move below empties the local; the Scene itself keeps its address.
    activeScene_ = scene.get();
    scenes_.insert(scenes_.begin(), std::move(scene));
    lastLoadError_.clear();
    if (sceneBuilder) {
        try {
            // Only ContentError is caught. The new scene then stays active with whatever was
            // built, and sceneLoaded is still raised.
            sceneBuilder(*activeScene_);
        } catch (const ContentError& e) {
            lastLoadError_ = e.what();
            LogError("Scene '" + activeScene_->name + "' did not load: " + lastLoadError_);
        }
    }
    sceneLoaded.Raise(*activeScene_);
}

}  // namespace mm

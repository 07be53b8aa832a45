#pragma once
// Scenes, the build list and asynchronous loading.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace mm {

class GameObject;

/// A loaded scene: its name, build index and root objects in order.
class Scene {
public:
    std::string name;     ///< scene name ("MainMenu")
    int buildIndex = -1;  ///< position in the build list; -1 for scenes made in code
    std::string path;     ///< content file, relative to the content folder
    /// Root objects in order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// True while the scene is loaded.
    bool isLoaded() const { return loaded_; }

private:
    friend class Engine;
    std::vector<GameObject*> roots_;  // non-owning
    bool loaded_ = true;
};

/// One entry of the build list.
struct BuildEntry {
    std::string name;  ///< scene name
    std::string path;  ///< content file
};

/// Progress of an asynchronous scene load.
class AsyncOperation {
public:
    /// 0..1; reaches 1 when the scene is active.
    float progress() const { return progress_; }
    /// True once the load has finished.
    bool isDone() const { return done_; }

private:
    friend class Engine;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
};

}  // namespace mm

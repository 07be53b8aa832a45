#pragma once
// The machinery behind scene loading, prefab instances and copies: builds objects from content JSON inside
// one engine batch, resolves references once a file's objects all exist, and destroys everything it made
// unless the build is kept. Used by Content.cpp and Prefab.cpp only.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Reflection.h"

namespace mm {

class Engine;
class GameObject;
class Object;
class Prefab;
class Scene;
class Transform;

namespace detail {

/// Where a field's value sits, so a reference that fails later still names its place.
struct FieldSite {
    std::string file;             ///< content file
    std::string path;             ///< JSON path of the field
    const Json* value = nullptr;  ///< the field's JSON (kept alive by the builder)
};

/// One file's namespace while it is built: its root objects (for paths) and its local ids. A prefab
/// instance gets a scope of its own, so ids inside it never clash with the file that uses it.
struct ContentScope {
    /// An object or component with a local id, and where the id was given.
    struct IdEntry {
        Object* target = nullptr;
        std::string where;
    };
    std::string file;                                                   ///< content file, for errors
    std::vector<std::pair<std::string, GameObject*>> roots;             ///< first path segment -> root object
    std::unordered_map<std::string, IdEntry> ids;                       ///< local id -> object or component
    std::vector<std::pair<std::function<void()>, FieldSite>> deferred;  ///< reference work, run by Resolve
};

/// Builds objects from content JSON. Opens an engine batch for its lifetime: Awake/OnEnable of what it
/// builds wait until Close, and nothing runs at all for a build that is not kept.
class ContentBuilder {
public:
    /// Opens a batch; new root objects go into `scene`.
    explicit ContentBuilder(Scene* scene);
    /// Close().
    ~ContentBuilder();
    ContentBuilder(const ContentBuilder&) = delete;
    ContentBuilder& operator=(const ContentBuilder&) = delete;

    /// A fresh scope for a file.
    ContentScope& NewScope(std::string file);
    /// Builds the root objects of a scene file ({"objects": [...]}) and resolves its references.
    void BuildSceneFile(const Json& doc, const std::string& file);
    /// Builds the prefab's object under parent (a root of the scene when null) in a scope of its own and
    /// resolves the references inside it.
    GameObject* BuildPrefab(const Prefab& prefab, Transform* parent);
    /// Builds one object entry (plain or prefab instance) at `path` of the scope's file.
    GameObject* BuildEntry(const Json& j, ContentScope& scope, const std::string& path, Transform* parent);
    /// Runs the scope's deferred reference work (every object it can name must exist by now).
    void Resolve(ContentScope& scope);
    /// Keeps what was built instead of destroying it on Close.
    void Keep() { keep_ = true; }
    /// Destroys what was built unless kept, then closes the batch (kept objects get Awake/OnEnable now).
    void Close();

private:
    GameObject* BuildPlain(const Json& j, ContentScope& scope, const std::string& path, Transform* parent);
    GameObject* BuildInstance(const Json& j, ContentScope& scope, const std::string& path, Transform* parent);
    GameObject* Create(const std::string& name, Transform* parent);
    void ApplyHeader(GameObject* go, const Json& j, ContentScope& scope, const ReadContext& at);
    void BuildComponents(GameObject* go, const Json& list, ContentScope& scope, const ReadContext& at);
    void BuildChildren(GameObject* go, const Json& list, ContentScope& scope, const std::string& path);
    void ApplyOverrides(GameObject* go, const Prefab& prefab, const Json& list, ContentScope& scope,
                        const ReadContext& at);
    void RegisterId(ContentScope& scope, const Json& id, const ReadContext& at, Object* target);
    void ReadField(const FieldDesc& f, void* self, const Json& value, ContentScope& scope, const std::string& path);
    ReadContext Context(ContentScope& scope, const std::string& path);
    std::pair<GameObject*, Component*> ResolveReference(ContentScope& scope, const Json& reference);
    [[noreturn]] void FailReference(const Json& reference, const std::string& what) const;

    Engine& engine_;
    Scene* scene_;
    std::deque<ContentScope> scopes_;                     // deque: scopes keep their address while others are added
    std::vector<Ref<GameObject>> created_;                // every object made, in order
    std::vector<std::string> prefabStack_;                // prefab files being built, innermost last
    std::vector<std::shared_ptr<const void>> keepAlive_;  // documents the field sites point into
    FieldSite current_;                                   // the field being read
    const FieldSite* running_ = nullptr;                  // the field whose deferred work is running
    bool keep_ = false;
    bool closed_ = false;
};

}  // namespace detail
}  // namespace mm

#pragma once
// Prefabs (object templates stored in content/prefabs) and Instantiate, which makes objects from a prefab
// or copies a live object with everything its registered fields hold.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

class GameObject;
class Transform;

/// A prefab asset: one object (with components and children) under "object" in a content file.
/// Fields of type std::shared_ptr<Prefab> hold one; content writes its path.
class Prefab {
public:
    /// Loads (once; cached by path) and checks the file: it must parse and build cleanly; throws
    /// ContentError naming the file and the JSON path of the fault.
    static std::shared_ptr<Prefab> LoadAsset(const std::string& path);

    /// Content path of the file ("prefabs/Coin.json").
    const std::string& path() const { return path_; }
    /// The whole file.
    const Json& json() const { return json_; }
    /// The prefab's object.
    const Json& object() const { return json_.at("object"); }
    /// Name of the prefab's root object (what an instance is called).
    std::string name() const { return object().value("name", std::string()); }
    /// The fault found when the file was checked; "" when it builds cleanly. (A prefab that refers to
    /// itself is handed out while it is still being checked, so a bad one can be held by a field.)
    const std::string& error() const { return error_; }

private:
    Prefab(std::string path, Json json) : path_(std::move(path)), json_(std::move(json)) {}
    static std::shared_ptr<void> Load(const std::string& path);
    std::string path_;
    Json json_;
    std::string error_;
};

namespace detail {
/// Builds a prefab into the active scene (or under parent); with a pose, places it there in world space.
GameObject* InstantiatePrefab(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                              Transform* parent);
/// Copies a live object and its subtree; returns the copy and the copy of `component` (when given).
std::pair<GameObject*, Component*> CloneObject(GameObject* original, const Component* component,
                                               const Vector3* position, const Quaternion* rotation, Transform* parent);
}  // namespace detail

/// A new object from the prefab, at a world pose, in the active scene or under parent. Named like the
/// prefab's root; Awake has run when it returns (if the object is active).
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// A new object from the prefab with the prefab's own pose, at the root of the active scene.
GameObject* Instantiate(const Prefab& prefab);
/// As above for a prefab field; throws MissingReference when it is empty.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab);

/// A copy of a live object and its children at a world pose, in the active scene or under parent, named
/// like the original + "(Clone)". References inside the copied subtree point into the copy; references to
/// anything else keep their targets. Throws MissingReference when the original is null.
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// A copy at the original's world pose, at the root of the active scene.
GameObject* Instantiate(GameObject* original);

/// Copies the component's object; returns the same component of the copy.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* originalComponent, Vector3 position, Quaternion rotation,
                                                        Transform* parent = nullptr) {
    if (!originalComponent) throw MissingReference("Instantiate: the original is null");
    return static_cast<T*>(
        detail::CloneObject(originalComponent->gameObject(), originalComponent, &position, &rotation, parent).second);
}
/// Copies the component's object at its world pose; returns the same component of the copy.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* originalComponent) {
    if (!originalComponent) throw MissingReference("Instantiate: the original is null");
    return static_cast<T*>(
        detail::CloneObject(originalComponent->gameObject(), originalComponent, nullptr, nullptr, nullptr).second);
}

}  // namespace mm

#pragma once
// GameObject: a named node of a scene with a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace mm {

class Scene;
class Engine;

/// A scene node. Owned by the engine; code keeps Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;              ///< object name (Find and paths use it)
    std::string tag = "Untagged";  ///< tag ("Player", "Enemy", ...)
    int layer = 0;                 ///< layer number 0..31

    /// The object's transform.
    Transform* transform() const { return transform_; }
    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; behaviours get OnEnable/OnDisable, routines stop on deactivation.
    void SetActive(bool active);
    /// True when the tag equals the text.
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// The scene the object belongs to.
    Scene* scene() const;
    /// Path from the root ("Canvas/Panel/Accept").
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    /// Creates a new object at the root of the active scene.
    static GameObject* Create(std::string name);

    /// Components in order (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Changes whenever a component is added to or removed from the list, so what a system worked out
    /// from the list can be kept until then.
    uint64_t componentsVersion() const { return componentsVersion_; }
    /// Adds a component of type T (Awake runs at once when the object is active).
    template <class T>
    T* AddComponent();
    /// Adds a registered component by type name; null when the type is unknown.
    Component* AddComponent(std::string_view typeName);
    /// First component of type T, or null.
    template <class T>
    T* GetComponent() const;
    /// First component whose registered type (or a base) is named so, or null.
    Component* GetComponent(std::string_view typeName) const;
    /// First component of type T; throws MissingReference ("<path> has no <what>") when there is none, so a
    /// component the content forgot stops the calling callback like an unset reference.
    template <class T>
    T& RequireComponent(std::string_view what) const;
    /// The same for the first T on this object or below (inactive objects only when asked).
    template <class T>
    T& RequireComponentInChildren(std::string_view what, bool includeInactive = false) const;
    /// Every component of type T.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// The same appended to `out`, for callers that keep a list.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// First T on this object or below (inactive objects only when asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and below.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The same appended to `out`, for callers that keep a list.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// First T on this object or above.
    template <class T>
    T* GetComponentInParent() const;

    /// Calls the named operation on every component that has it (disabled behaviours too; nothing when the
    /// object is inactive). With requireReceiver and no receiver, logs an error. The argument is converted
    /// to what each operation declares.
    void SendMessage(std::string_view op, const Arg& arg = {}, bool requireReceiver = true);
    /// Like SendMessage, on this object and every ancestor.
    void SendMessageUpwards(std::string_view op, const Arg& arg = {}, bool requireReceiver = true);
    /// Like SendMessage, on this object and every descendant.
    void BroadcastMessage(std::string_view op, const Arg& arg = {}, bool requireReceiver = true);

private:
    friend class Engine;
    friend class Transform;
    GameObject();
    Component* Attach(std::unique_ptr<Component> c);
    bool Deliver(std::string_view op, const Arg& arg);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    template <class T>
    T* FirstInChildren(bool includeInactive) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when placed in a scene
    Scene* scene_ = nullptr;          // the scene of its root
    bool destroying_ = false;
    size_t engineIndex_ = 0;
};

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = c->template As<T>()) return t;
    return nullptr;
}

template <class T>
T& GameObject::RequireComponent(std::string_view what) const {
    if (T* c = GetComponent<T>()) return *c;
    throw MissingReference(Path() + " has no " + std::string(what));
}

template <class T>
T& GameObject::RequireComponentInChildren(std::string_view what, bool includeInactive) const {
    if (T* c = GetComponentInChildren<T>(includeInactive)) return *c;
    throw MissingReference(Path() + " has no " + std::string(what));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (T* t = c->template As<T>()) out.push_back(t);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (T* t = c->template As<T>()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::FirstInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->template FirstInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FirstInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(out, includeInactive, false);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace mm

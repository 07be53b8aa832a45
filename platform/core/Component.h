#pragma once
// Component and Behaviour: the pieces of behaviour and data attached to a game object.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Arg.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeTest.h"

namespace mm {

class GameObject;
class Transform;
class Engine;
template <class T>
class TypeInfo;

/// Something attached to a game object. Owned by its object; reached by others through Ref<T>.
class Component : public Object {
public:
    ~Component() override;

    /// The object this is attached to (never null while the component lives).
    GameObject* gameObject() const { return gameObject_; }
    /// The object's transform.
    Transform* transform() const;
    /// Name of the object, for logs and lookups.
    const std::string& name() const;
    /// Tag of the object.
    const std::string& tag() const;
    /// True when the object's tag equals the text.
    bool CompareTag(std::string_view t) const;
    /// Registered type name (or the C++ name when unregistered).
    std::string TypeName() const;
    std::string DebugName() const override;

    /// Shortcuts to the object's components.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Sends a named message to the object (see GameObject::SendMessage).
    void SendMessage(std::string_view op, const Arg& arg = {}, bool requireReceiver = true) const;

    /// True when the component is a T (after the first test of its class against T, a table read).
    template <class T>
    bool Is() const;
    /// The component as a T, or null when it is none.
    template <class T>
    T* As() const;

    static void Describe(TypeInfo<Component>&) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    uint32_t concreteType_ = 0;  // number of the component's class, set when attached; 0: not attached
    bool kept_ = false;          // listed in the engine's lists of objects by type
};

template <class T>
bool Component::Is() const {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<U, Component>) {
        return true;
    } else {
        if (concreteType_ == 0) return dynamic_cast<const U*>(this) != nullptr;
        const size_t query = detail::QueryType<U>::Id();
        if (const int8_t known = detail::KnownIsA(query, concreteType_)) return known > 0;
        return detail::LearnIsA(query, concreteType_, dynamic_cast<const U*>(this) != nullptr);
    }
}

template <class T>
T* Component::As() const {
    using U = std::remove_cv_t<T>;
    if (!Is<U>()) return nullptr;
    auto* self = const_cast<Component*>(this);
    // A class derived from Component converts statically; an interface beside it needs the cast, which
    // is now known to succeed.
    if constexpr (std::is_base_of_v<Component, U>)
        return static_cast<U*>(self);
    else
        return dynamic_cast<U*>(self);
}

/// A component with an enabled flag and the life-cycle callbacks the engine calls.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// Whether the behaviour takes part in updates (content key "enabled").
    bool enabled() const { return enabled_; }
    /// Turns the behaviour on or off; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Life cycle, called by the engine through the callback guard.
    /// Once, when the behaviour is created on an active object (or when the object first becomes active).
    virtual void Awake() {}
    /// Each time the behaviour becomes active and enabled.
    virtual void OnEnable() {}
    /// Once, before the first Update.
    virtual void Start() {}
    /// Each physics step, before the simulation.
    virtual void FixedUpdate() {}
    /// Each frame.
    virtual void Update() {}
    /// Each frame after animation.
    virtual void LateUpdate() {}
    /// Each time the behaviour stops being active and enabled.
    virtual void OnDisable() {}
    /// When the behaviour or its object is destroyed.
    virtual void OnDestroy() {}

    /// Starts a routine now; it runs until its first wait. Returns a handle to stop it.
    RoutineHandle StartCoroutine(Routine routine);
    /// Starts the routine-returning operation of that name.
    void StartCoroutine(std::string_view opName);
    /// Stops one routine.
    void StopCoroutine(RoutineHandle handle);
    /// Stops every routine this behaviour started.
    void StopAllCoroutines();

    /// Calls the named operation after `delay` seconds of scaled time.
    void Invoke(std::string_view op, float delay);
    /// Calls the named operation after `delay` seconds, then every `rate` seconds.
    void InvokeRepeating(std::string_view op, float delay, float rate);
    /// Cancels pending invokes of that operation (every operation when empty).
    void CancelInvoke(std::string_view op = {});
    /// True while an invoke of that operation (any when empty) is pending.
    bool IsInvoking(std::string_view op = {}) const;

    static void Describe(TypeInfo<Behaviour>&);

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool runnable_ = false;       // active in hierarchy, enabled, awake, not being destroyed
    bool destroying_ = false;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t listSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};  // place in the engine's Update/FixedUpdate/LateUpdate lists
};

}  // namespace mm

#pragma once
// Ref<T>: a non-owning handle to a game object or component that reads as empty once its target is gone.
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace mm {

/// Handle to an engine object; never keeps it alive. Dereferencing an empty handle throws MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when it is gone or was never set.
    T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
    /// True while the target lives.
    bool Alive() const { return Object::Lookup(id_) != nullptr; }
    explicit operator bool() const { return Alive(); }

    /// The target; throws MissingReference when it is gone.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }

    /// The identity the handle holds (for comparisons and logs).
    ObjectId id() const { return id_; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* Checked() const {
        T* t = Get();
        if (!t) throw MissingReference(id_.index == 0 ? "reference is not set" : "referenced object was destroyed");
        return t;
    }
    ObjectId id_{};
};

}  // namespace mm

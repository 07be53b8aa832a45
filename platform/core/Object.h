#pragma once
// Identity of engine objects: every game object and component has a slot in one table, so handles can
// tell a live target from a destroyed one without owning it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mm {

/// Thrown when code reaches through a handle whose target is gone (or was never set).
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Slot index plus generation; the generation changes when the slot's object is destroyed.
struct ObjectId {
    uint32_t index = 0;       ///< slot in the object table; 0 is never used
    uint32_t generation = 0;  ///< generation of the slot when the id was taken
    bool operator==(const ObjectId&) const = default;
};

/// Base of everything a handle can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle identity of this object.
    ObjectId id() const { return id_; }
    /// Name for logs and lookups.
    virtual std::string DebugName() const = 0;

    /// The live object with that id, or null once it has been destroyed.
    static Object* Lookup(ObjectId id);

private:
    ObjectId id_;
};

namespace detail {
/// One slot of the object table.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
/// The table's slots and their number, read by every handle (kept beside the table in Object.cpp).
extern ObjectSlot* g_objectSlots;
extern uint32_t g_objectSlotCount;
}  // namespace detail

inline Object* Object::Lookup(ObjectId id) {
    // Every Ref read comes here: two loads and a compare, inlined.
    if (id.index == 0 || id.index >= detail::g_objectSlotCount) return nullptr;
    const detail::ObjectSlot& s = detail::g_objectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace mm

/*
 * Gives each Object a slot in one growing table on construction and frees it on destruction, so an
 * id held elsewhere stops resolving once its object is gone.
 */
#include "platform/core/Object.h"

namespace mm {

namespace detail {
ObjectSlot* g_objectSlots = nullptr;
uint32_t g_objectSlotCount = 0;
}  // namespace detail

namespace {

struct ObjectTable {
    std::vector<detail::ObjectSlot> slots{detail::ObjectSlot{}};  // slot 0 stays empty so a default id never resolves
    std::vector<uint32_t> freeSlots;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

void Publish(ObjectTable& t) {
    detail::g_objectSlots = t.slots.data();
    detail::g_objectSlotCount = static_cast<uint32_t>(t.slots.size());
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(detail::ObjectSlot{});
        // push_back may move the array, so the published pointer and count are refreshed; reusing
        // a freed slot changes neither.
        Publish(t);
    }
    t.slots[index].object = this;
    id_ = ObjectId{index, t.slots[index].generation};
}

Object::~Object() {
    ObjectTable& t = Table();
    detail::ObjectSlot& s = t.slots[id_.index];
    s.object = nullptr;
    // An id {5, 1} stops matching here; the slot's next object gets {5, 2}.
    ++s.generation;
    t.freeSlots.push_back(id_.index);
}

}  // namespace mm

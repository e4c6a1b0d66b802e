/*
 * Ties each object's id to its lifetime: the base constructor takes a slot, the destructor gives
 * it back, and freed slots are reused before the table grows.
 */
#include "engine/core/Object.h"

namespace jw {

Object::Object() : _id(ObjectTable::Instance().Add(this)) {}

Object::~Object() { ObjectTable::Instance().Remove(_id); }

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

ObjectId ObjectTable::Add(Object* object) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    }
    _slots[slot].object = object;
    ++_live;
    return ObjectId{slot, _slots[slot].generation};
}

// Raising the generation invalidates old ids: after {4, 1} is removed, slot 4 holds generation 2
// and Find({4, 1}) returns nullptr.
void ObjectTable::Remove(ObjectId id) {
    if (id.slot >= _slots.size() || _slots[id.slot].generation != id.generation) return;
    Slot& s = _slots[id.slot];
    s.object = nullptr;
    // Generation 0 means "never set"; skip it when the counter wraps.
    if (++s.generation == 0) s.generation = 1;
    _free.push_back(id.slot);
    --_live;
}

}  // namespace jw

#pragma once
// The base of everything a Ref<T> can point at (game objects and components), and the table that
// hands out their ids. An id is a slot plus a generation, so a slot reused by a newer object never
// answers for its old tenant.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace jw {

struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 = never set

    explicit operator bool() const { return generation != 0; }
    auto operator<=>(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // "Object/Path" for a game object, "Type on 'Object/Path'" style names for logs.
    virtual std::string DebugName() const = 0;

private:
    ObjectId _id;
};

// Every live Object registers here on construction and leaves on destruction. The table is the one
// process-wide registry the object model needs; everything else is owned by the Engine.
class ObjectTable {
public:
    static ObjectTable& Instance();

    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Find(ObjectId id) const {
        if (id.slot >= _slots.size()) return nullptr;
        const Slot& s = _slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    std::size_t LiveCount() const { return _live; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _live = 0;
};

}  // namespace jw

#pragma once
// Ref<T>: a weak reference to a game object or component. It tests false once its target has been
// destroyed (or was never set); dereferencing an absent one throws MissingReferenceError, which the
// engine's error boundary logs without bringing the frame down. Keep Refs across frames, never raw
// pointers.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace jw {

class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectTable::Instance().Find(_id)); }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    ObjectId Id() const { return _id; }
    // Used by cloning and loading, which remap and resolve ids through the object table.
    void SetId(ObjectId id) { _id = id; }
    ObjectId& IdSlot() { return _id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* target = Get();
        if (!target) {
            throw MissingReferenceError(_id ? "the referenced object has been destroyed" : "a reference was never set");
        }
        return *target;
    }

    ObjectId _id;
};

}  // namespace jw

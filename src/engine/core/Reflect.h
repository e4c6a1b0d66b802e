#pragma once
// Field reflection. Each component lists its editor fields once, in Reflect(FieldVisitor&):
//
//     void Reflect(FieldVisitor& v) override { v.Field("_spawnDelay", _spawnDelay); v.Field("_target", _target); }
//
// The same list loads the component from a scene file, copies it when a template is cloned (with
// references inside the copy remapped) and prints it for debugging. Supported field types: bool,
// int, float, std::string, glm vectors and quaternions, enums (as int), Ref<T>, AssetRef<T>,
// std::vector of any of these, and structs that have their own `void Reflect(FieldVisitor&)`.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"

namespace jw {

class GameObject;
class FieldVisitor;

// A Ref<T> seen without its T: where the id lives, what it may point at, and how to find such a
// target on a game object named by a path.
struct RefField {
    ObjectId* id;
    const char* typeName;                // "GameObject" or the component type, for error messages
    Object* (*resolve)(GameObject& go);  // the GameObject itself, or its first component of type T
};

struct AssetField {
    const char* kind;
    std::string* name;
    std::shared_ptr<void>* asset;
};

struct ListField {
    void* list;
    std::size_t (*size)(const void* list);
    void (*resize)(void* list, std::size_t n);
    void (*visitElement)(void* list, std::size_t i, FieldVisitor& v, const char* name);
};

struct StructField {
    void* object;
    void (*reflect)(void* object, FieldVisitor& v);
};

template <class T>
concept ReflectableStruct = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};

class Component;
Object* ResolveGameObject(GameObject& go);
// The object's first live component that `matches` accepts.
Object* FindComponentIf(GameObject& go, bool (*matches)(const Component* c));
template <class T> Object* ResolveComponent(GameObject& go) {
    return FindComponentIf(go, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

template <class T> struct RefTypeName {
    static const char* Get() { return T::kTypeName; }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, glm::vec2& v) = 0;
    virtual void Visit(const char* name, glm::vec3& v) = 0;
    virtual void Visit(const char* name, glm::vec4& v) = 0;
    virtual void Visit(const char* name, glm::quat& v) = 0;
    virtual void Visit(const char* name, RefField& v) = 0;
    virtual void Visit(const char* name, AssetField& v) = 0;
    virtual void Visit(const char* name, ListField& v) = 0;
    virtual void Visit(const char* name, StructField& v) = 0;

    template <class T> void Field(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(value);
            Visit(name, raw);
            value = static_cast<T>(raw);
        } else if constexpr (ReflectableStruct<T>) {
            StructField s{&value, [](void* o, FieldVisitor& v) { static_cast<T*>(o)->Reflect(v); }};
            Visit(name, s);
        } else {
            Visit(name, value);
        }
    }

    template <class T> void Field(const char* name, Ref<T>& ref) {
        RefField f{&ref.IdSlot(), RefTypeName<T>::Get(), ResolverFor<T>()};
        Visit(name, f);
    }

    template <class T> void Field(const char* name, AssetRef<T>& asset) {
        AssetField f{T::kAssetKind, &asset.NameSlot(), &asset.AssetSlot()};
        Visit(name, f);
    }

    template <class T> void Field(const char* name, std::vector<T>& list) {
        static_assert(!std::is_same_v<T, bool>, "std::vector<bool> cannot be reflected; use std::vector<int>");
        ListField f{
            &list,
            [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); },
            [](void* l, std::size_t n) { static_cast<std::vector<T>*>(l)->resize(n); },
            [](void* l, std::size_t i, FieldVisitor& v, const char* n) {
                v.Field(n, (*static_cast<std::vector<T>*>(l))[i]);
            },
        };
        Visit(name, f);
    }

private:
    template <class T> static Object* (*ResolverFor())(GameObject&) {
        if constexpr (std::is_same_v<T, GameObject>) return &ResolveGameObject;
        else return &ResolveComponent<T>;
    }
};

// A visitor that looks at some fields only: each Visit does nothing until a subclass overrides
// it (with `using FieldPicker::Visit;` so the others stay in view).
class FieldPicker : public FieldVisitor {
public:
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, glm::vec2&) override {}
    void Visit(const char*, glm::vec3&) override {}
    void Visit(const char*, glm::vec4&) override {}
    void Visit(const char*, glm::quat&) override {}
    void Visit(const char*, RefField&) override {}
    void Visit(const char*, AssetField&) override {}
    void Visit(const char*, ListField&) override {}
    void Visit(const char*, StructField&) override {}
};

template <> struct RefTypeName<GameObject> {
    static const char* Get() { return "GameObject"; }
};

}  // namespace jw

#pragma once
// The base of everything attached to a game object. The engine calls the hooks in the order of the
// object model (docs/architecture.md): Awake once the object is first active, OnEnable/OnDisable
// whenever the component becomes live or stops being live, Start once before its first Update.

#include <memory>
#include <string>

#include "engine/core/Collision.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace jw {

class GameObject;
class Transform;
class Scene;

// Put JW_COMPONENT(ClassName) in the body of every concrete component: it names the type for scene
// files and logs and lets the engine make an empty one to clone into.
#define JW_COMPONENT(ClassName)                                                                             \
public:                                                                                                     \
    static constexpr const char* kTypeName = #ClassName;                                                    \
    const char* TypeName() const override { return kTypeName; }                                             \
    std::unique_ptr<::jw::Component> CreateEmpty() const override { return std::make_unique<ClassName>(); } \
                                                                                                            \
private:

class Component : public Object {
public:
    static constexpr const char* kTypeName = "Component";

    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Live: enabled, on an object active in the hierarchy, OnEnable delivered and not yet undone.
    bool isActiveAndEnabled() const { return _live; }

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> CreateEmpty() const = 0;
    virtual void Reflect(FieldVisitor&) {}

    std::string DebugName() const override;

    template <class T> T* GetComponent() const;

    // Hooks. Every call from the engine goes through the error boundary.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}

    bool IsDestroying() const { return _destroying; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;
    friend class Engine;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _destroying = false;
    std::uint64_t _createdFrame = 0;
};

}  // namespace jw

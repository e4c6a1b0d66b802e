/*
 * Answers component queries by testing each component with dynamic_cast, so a query may name a
 * base class as well as an exact type. Searches within one object follow the order of addition;
 * wider ones move through the Transform links, down through children or up through parents.
 * Components marked as destroying are left out of the results even while they are still in the
 * list. Unless asked otherwise, the wider searches also pass over objects that are inactive in the
 * hierarchy.
 */
#pragma once
// A named thing in a scene: tag, layer, active flag, a Transform and ordered components. Children
// hang off the Transform. The Scene owns every game object; components belong to their object.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace jw {

class Scene;

class GameObject final : public Object {
public:
    static constexpr const char* kTypeName = "GameObject";

    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    bool IsDestroying() const { return _destroying; }

    // "Root/Child/This": the path scene files use for references.
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    // The returned pointer is borrowed: the object keeps ownership through the overload below,
    // which also runs the lifecycle hooks.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Returns the first match in order of addition, or nullptr. The Transform comes first, so
    // asking for Component itself yields the Transform.
    template <class T> T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroying) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) out.push_back(t);
        return out;
    }
    // Depth-first from this object, in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level of the recursion, so an inactive child cuts off its whole
        // subtree while its siblings are still searched.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = _transform; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            // Skips instead of stopping, since an inactive object can sit below an active parent:
            // the child is passed over and the parent is still searched.
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Transform;

    // One vector is passed through the whole recursion, which keeps the results in depth-first
    // order without merging lists.
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (_destroying || (!includeInactive && !activeInHierarchy())) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) out.push_back(t);
        for (Transform* child : _transform->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // Set by Lifecycle::MarkDestroying for the whole subtree, before the memory is released.
    bool _destroying = false;
    // Borrowed pointer to the Transform that _components owns at index 0.
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Defined here because the body needs the complete GameObject type, while this header itself
// includes Component.h.
template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }

}  // namespace jw

#pragma once
// A scene owns its game objects (flat, with the hierarchy kept by the transforms), the order in
// which they are visited, and per-scene extensions such as a physics world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace jw {

// Something a module keeps per scene (a physics world, a solver registry). Destroyed with the scene,
// after its objects.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    enum class Kind {
        Normal,     // loaded or created; updated every frame
        Dormant,    // holds templates: never updated, never awake
        Persistent  // objects that survive scene loads
    };

    Scene(std::string name, int buildIndex, Kind kind = Kind::Normal, bool ownsPhysics = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    Kind kind() const { return _kind; }
    bool isDormant() const { return _kind == Kind::Dormant; }
    // A scene whose physics only its owner steps, by hand (e.g. a trajectory preview).
    bool ownsPhysics() const { return _ownsPhysics; }
    const std::string& path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return _roots; }
    std::size_t objectCount() const { return _objects.size(); }
    // Root by name, then "Root/Child/…" paths.
    GameObject* Find(const std::string& path) const;

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject& go) {
            if (found || go.IsDestroying() || (!includeInactive && !go.activeInHierarchy())) return;
            if (T* t = go.GetComponent<T>()) {
                if (includeInactive || t->enabled()) found = t;
            }
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& go) {
            if (go.IsDestroying() || (!includeInactive && !go.activeInHierarchy())) return;
            for (T* t : go.GetComponents<T>())
                if (includeInactive || t->enabled()) out.push_back(t);
        });
        return out;
    }
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    // Depth-first, roots in order, children in order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    template <class T> T& GetOrCreateExtension() {
        auto& slot = _extensions[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <class T> T* GetExtension() const {
        auto it = _extensions.find(std::type_index(typeid(T)));
        return it == _extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The components of this scene in hierarchy order, rebuilt only after the hierarchy changed.
    const std::vector<Component*>& ComponentOrder();
    void MarkOrderDirty() { _orderDirty = true; }

    // Moves a root object (and its subtree) into this scene.
    void Adopt(GameObject& root);
    // Frees every object marked for destruction (after OnDisable and OnDestroy).
    void FlushDestroyed();
    void DestroyAllNow();
    void QueueDestroy(GameObject& go);
    void QueueDestroy(Component& c);

private:
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    void ReleaseSubtree(GameObject& go, std::vector<std::unique_ptr<GameObject>>& out);
    void FreeObject(GameObject& go);

    std::string _name;
    std::string _path;
    int _buildIndex;
    Kind _kind;
    bool _ownsPhysics;
    std::vector<std::unique_ptr<GameObject>> _objects;  // unordered; hierarchy lives in transforms
    std::vector<GameObject*> _roots;
    std::vector<Component*> _order;
    bool _orderDirty = true;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> _extensions;
};

}  // namespace jw

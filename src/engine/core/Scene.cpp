/*
 * Builds, walks, moves and frees the game objects of one scene. Ownership sits in a flat list,
 * while the root list and the transforms' child lists give the order in which objects are visited.
 * Any change to that hierarchy marks the cached component order dirty, and the next request for it
 * rebuilds the list. Destruction takes two steps: queueing marks the target and stores a weak
 * reference, then a flush delivers the callbacks and frees the memory.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"

namespace jw {

Scene::Scene(std::string name, int buildIndex, Kind kind, bool ownsPhysics)
    : _name(std::move(name)), _buildIndex(buildIndex), _kind(kind), _ownsPhysics(ownsPhysics) {}

Scene::~Scene() {
    // Objects first (their OnDestroy may still reach an extension), then the extensions.
    DestroyAllNow();
    _extensions.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    _objects.push_back(std::move(owned));
    if (parent) {
        Scene& target = parent->gameObject().scene();
        if (&target != this) {
            _objects.pop_back();
            // Built here by mistake: the object belongs to its parent's scene.
            return target.CreateGameObject(go->name(), parent);
        }
        // Both directions of the link are set by hand, before Sync runs, so Sync sees the object
        // in its final place.
        go->transform()._parent = parent;
        parent->_children.push_back(&go->transform());
    } else {
        AddRoot(go);
    }
    MarkOrderDirty();
    Lifecycle::Sync(*go);
    return go;
}

GameObject* Scene::Find(const std::string& path) const {
    // "A/B/C" splits into root "A" and the rest "B/C", which the root's transform looks up.
    // Several roots may share a name, so a root without the rest of the path doesn't end the
    // search.
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (GameObject* root : _roots) {
        if (root->name() != rootName || root->IsDestroying()) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& go) {
        if (!go.IsDestroying() && go.activeInHierarchy() && go.CompareTag(tag)) out.push_back(&go);
    });
    return out;
}

namespace {
void Walk(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    // Walks a copy, so fn may add or reparent children; it must not free objects that are still to
    // be visited.
    const auto children = go.transform().children();
    for (Transform* c : children) Walk(c->gameObject(), fn);
}
}  // namespace

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    const std::vector<GameObject*> roots = _roots;
    for (GameObject* root : roots) Walk(*root, fn);
}

// The reference is to the cache itself: a later call after a hierarchy change refills the same
// vector. Components queued for destruction are not filtered out here.
const std::vector<Component*>& Scene::ComponentOrder() {
    if (_orderDirty) {
        _order.clear();
        // Transforms (index 0) have no hooks; leave them out of every pass.
        ForEachObject([&](GameObject& go) {
            const auto& components = go.components();
            for (std::size_t i = 1; i < components.size(); ++i) _order.push_back(components[i].get());
        });
        _orderDirty = false;
    }
    return _order;
}

void Scene::AddRoot(GameObject* go, int index) {
    // A negative index, the default, or one past the end appends.
    if (index < 0 || index > static_cast<int>(_roots.size())) _roots.push_back(go);
    else _roots.insert(_roots.begin() + index, go);
    MarkOrderDirty();
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(_roots.begin(), _roots.end(), go);
    if (it != _roots.end()) _roots.erase(it);
    MarkOrderDirty();
}

// Moves ownership of go and its descendants into `out`, parents before children. The gap is filled
// with the last object, which is cheap but reorders _objects.
void Scene::ReleaseSubtree(GameObject& go, std::vector<std::unique_ptr<GameObject>>& out) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == &go; });
    if (it != _objects.end()) {
        out.push_back(std::move(*it));
        *it = std::move(_objects.back());
        _objects.pop_back();
    }
    for (Transform* child : go.transform().children()) ReleaseSubtree(child->gameObject(), out);
}

// Takes the whole subtree out of its old scene's ownership, repoints each object's scene, and only
// then lists the root here and syncs it. Does nothing if the root already lives here.
void Scene::Adopt(GameObject& root) {
    Scene& from = root.scene();
    if (&from == this) return;
    if (root.transform().parent()) root.transform().DetachFromParent();
    else from.RemoveRoot(&root);
    std::vector<std::unique_ptr<GameObject>> moved;
    from.ReleaseSubtree(root, moved);
    for (auto& go : moved) {
        go->_scene = this;
        _objects.push_back(std::move(go));
    }
    AddRoot(&root);
    from.MarkOrderDirty();
    MarkOrderDirty();
    Lifecycle::Sync(root);
}

void Scene::QueueDestroy(GameObject& go) {
    // A second request for the same object is ignored, so it is queued only once.
    if (go.IsDestroying()) return;
    Lifecycle::MarkDestroying(go);
    _destroyQueue.push_back(&go);
    MarkOrderDirty();
}

void Scene::QueueDestroy(Component& c) {
    if (c._destroying) return;
    c._destroying = true;
    _componentDestroyQueue.push_back(&c);
    MarkOrderDirty();
}

void Scene::FreeObject(GameObject& go) {
    // Unlinks the object while it is still alive, so that no parent or root list keeps a pointer
    // to freed memory.
    Transform& t = go.transform();
    // Detach children's parent pointers first; they are freed as part of the same subtree.
    if (t.parent() || std::find(_roots.begin(), _roots.end(), &go) != _roots.end()) t.DetachFromParent();
    std::vector<std::unique_ptr<GameObject>> subtree;
    ReleaseSubtree(go, subtree);
    // Children before parents: free in reverse discovery order.
    while (!subtree.empty()) subtree.pop_back();
}

void Scene::FlushDestroyed() {
    // Deliveries may queue more destroys; keep going until the queues are empty.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // The batch is moved to a local because callbacks may push to the member queue during the
        // loop; those entries wait for the next round.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            Lifecycle::DeliverDestroy(*c);
            auto& list = c->gameObject()._components;
            // Looked up only after delivery, since OnDestroy may have changed the component list.
            // Erasing the entry frees the component.
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        // Every object in the batch gets its callbacks before the first one is freed, so an
        // OnDestroy can still reach the others. The reference comes back null if the object has
        // already gone with another's subtree.
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) Lifecycle::DeliverDestroy(*go);
        }
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) FreeObject(*go);
        }
        MarkOrderDirty();
    }
}

void Scene::DestroyAllNow() {
    // Copied because freeing the objects edits _roots.
    const std::vector<GameObject*> roots = _roots;
    for (GameObject* root : roots) QueueDestroy(*root);
    FlushDestroyed();
    _objects.clear();
    _roots.clear();
    _order.clear();
}

}  // namespace jw

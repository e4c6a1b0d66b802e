/*
 * Builds game objects and carries out the changes that affect which components run. Activating an
 * object or adding a component first updates the object's own state, then marks the scene's order
 * dirty, and last lets Lifecycle call the hooks, which therefore see the finished change.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace jw {

Object* ResolveGameObject(GameObject& go) { return &go; }

Object* FindComponentIf(GameObject& go, bool (*matches)(const Component* c)) {
    for (const auto& c : go.components())
        if (!c->IsDestroying() && matches(c.get())) return c.get();
    return nullptr;
}

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    // Attached by hand because AddComponent refuses a Transform; this keeps it at index 0.
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go in reverse order so that later ones, which may lean on earlier ones, go first;
    // the Transform (index 0) goes last.
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be between 0 and 31");
    _layer = layer;
}

// One inactive ancestor is enough to make the whole branch below it inactive.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->MarkOrderDirty();
    Lifecycle::Sync(*this);
}

std::string GameObject::Path() const {
    std::string path = _name;
    // Builds the path backwards by prepending: "C", then "B/C", then "A/B/C".
    for (const Transform* t = _transform->parent(); t; t = t->parent()) path = t->gameObject()._name + "/" + path;
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AddComponent: no component");
    if (dynamic_cast<Transform*>(component.get()))
        throw std::invalid_argument("a game object has exactly one Transform");
    Component* c = component.get();
    // The owner must be set before SyncComponent, which reaches the scene through it. Awake and
    // OnEnable may already have run when this method returns.
    c->_gameObject = this;
    c->_createdFrame = Engine::Exists() ? Engine::Get().time().frameCount : 0;
    _components.push_back(std::move(component));
    _scene->MarkOrderDirty();
    Lifecycle::SyncComponent(*c);
    return c;
}

}  // namespace jw

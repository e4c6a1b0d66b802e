/*
 * Clones object trees and passes destroy requests to the owning scene. A clone is built with
 * lifecycle syncing suspended: first the whole tree of objects and empty components, then the
 * field values, and finally one sync that wakes the finished copy. A map from original ids to
 * copies, filled in the first step, lets the second redirect references.
 */
#include "engine/core/ObjectApi.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/FieldValues.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace jw {
namespace {

struct ClonePlan {
    std::map<ObjectId, Object*> map;  // original → copy, for objects and components
    std::vector<std::pair<Component*, Component*>> components;
};

// Needs an open Suspend, since SetActive and AddComponent would otherwise run hooks on components
// whose fields are still unset.
GameObject& CloneTree(const GameObject& original, Scene& scene, Transform* parent, ClonePlan& plan) {
    GameObject& copy = *scene.CreateGameObject(original.name(), parent);
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    copy.SetActive(original.activeSelf());
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    plan.map[original.Id()] = &copy;
    plan.map[from.Id()] = &to;
    for (const auto& c : original.components()) {
        // The copy already has its own Transform, whose values were set above.
        if (c.get() == &from || c->IsDestroying()) continue;
        Component* made = copy.AddComponent(c->CreateEmpty());
        made->SetEnabled(c->enabled());
        plan.map[c->Id()] = made;
        plan.components.emplace_back(c.get(), made);
    }
    for (Transform* child : from.children()) {
        if (!child->gameObject().IsDestroying()) CloneTree(child->gameObject(), scene, &to, plan);
    }
    return copy;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, std::optional<glm::vec3> position,
                        std::optional<glm::quat> rotation) {
    Scene& scene = parent ? parent->gameObject().scene() : Engine::Get().scenes().activeScene();
    ClonePlan plan;
    GameObject* root;
    {
        Lifecycle::Suspend suspend;
        root = &CloneTree(original, scene, parent, plan);
        // References inside the cloned tree move to the copies; an id not in the map stays as it
        // is, so a link to an outside object is shared with the original.
        const auto remap = [&](ObjectId id) {
            auto it = plan.map.find(id);
            return it == plan.map.end() ? id : it->second->Id();
        };
        // Runs only once the whole tree exists, because a field may refer to an object cloned
        // later than its own component.
        for (auto& [from, to] : plan.components) ApplyFields(*to, RecordFields(*from), remap);
        if (position) root->transform().SetPosition(*position);
        if (rotation) root->transform().SetRotation(*rotation);
    }
    // Must follow the end of the scope above, as Sync returns at once while suspended. Inside an
    // outer Suspend it still does nothing, and that builder has to sync.
    Lifecycle::Sync(*root);
    return *root;
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation) {
    return Instantiate(original, nullptr, position, rotation);
}

void Destroy(GameObject* go) {
    if (go) go->scene().QueueDestroy(*go);
}

void Destroy(Component* component) {
    if (!component) return;
    // An object cannot exist without its Transform, so destroying the Transform destroys the whole
    // object.
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Destroy(&t->gameObject());
        return;
    }
    component->gameObject().scene().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject& go) { Engine::Get().scenes().DontDestroyOnLoad(go); }

}  // namespace jw

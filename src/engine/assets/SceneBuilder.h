#pragma once
// Builds the objects of one parsed scene or template file into a scene, all or nothing:
//   1. every object and component is created, with no hook running (Lifecycle is suspended), so
//      that any object may refer to any other wherever it stands in the file;
//   2. fields are read and references resolved against the finished hierarchy;
//   3. the roots are synced in file order, so Awake and OnEnable run depth-first in file order and
//      see every field of every object already in place.
// A failure anywhere in 1 or 2 removes everything this file made before the error goes out.

#include <string>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace jw::assets {

class SceneBuilder final : private ReferenceResolver {
public:
    SceneBuilder(Scene& scene, const ComponentRegistry& registry, std::string file);

    // `roots` are the JSON object descriptions, with the names used in error messages for each
    // ("objects[2]"). Returns the new roots in file order.
    std::vector<GameObject*> Build(const std::vector<std::pair<const Json*, std::string>>& roots);

private:
    struct Pending {
        Component* component;
        const Json* fields;
        std::string objectPath;
    };

    GameObject* CreateObject(const Json& desc, GameObject* parent, const std::string& label, int depth);
    void CreateComponent(GameObject& go, const Json& desc, std::size_t index, const std::string& objectPath);
    void ReadFields(const Pending& p);
    void Discard();

    GameObject* ResolveObject(const std::string& text, LoadContext& ctx) override;
    std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name, LoadContext& ctx) override;
    GameObject& ResolvePath(const std::string& path, LoadContext& ctx);

    Scene& _scene;
    const ComponentRegistry& _registry;
    LoadContext _ctx;
    std::vector<GameObject*> _roots;
    std::vector<Pending> _pending;
};

}  // namespace jw::assets

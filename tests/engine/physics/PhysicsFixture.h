#pragma once
// A scene with physics installed, stepped one fixed step per frame, and helpers that put bodies in it.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/MeshData.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace jw::physics::test {

// Records what the engine tells it, and can run a reaction in the middle of the delivery.
class ContactRecorder : public Component {
    JW_COMPONENT(ContactRecorder)

public:
    std::vector<Collision> collisions;
    std::vector<Ref<Component>> triggers;
    std::function<void(const Collision&)> onCollision;

    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter(Component& other) override { triggers.emplace_back(&other); }
};

// A closed convex blob: points on an ellipsoid with the given half axes, rings of latitude.
inline std::shared_ptr<const MeshData> EllipsoidMesh(const glm::vec3& halfAxes, int rings = 8, int segments = 12) {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "ellipsoid";
    for (int r = 0; r <= rings; ++r) {
        const float lat = 3.14159265f * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        for (int s = 0; s < segments; ++s) {
            const float lon = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            mesh->positions.emplace_back(halfAxes.x * std::cos(lat) * std::cos(lon), halfAxes.y * std::sin(lat),
                                         halfAxes.z * std::cos(lat) * std::sin(lon));
            if (r == 0 || r == rings) break;  // one pole point
        }
    }
    mesh->RecomputeBounds();
    return mesh;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        physics::Install(engine);
        engine.scenes().SetActiveScene(scene);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }

    GameObject* Make(const char* name, const glm::vec3& position, Scene* in = nullptr) {
        GameObject* go = (in ? *in : scene).CreateGameObject(name);
        go->transform().SetPosition(position);
        return go;
    }
    BoxCollider* StaticBox(const char* name, const glm::vec3& position, const glm::vec3& size, Scene* in = nullptr) {
        auto* box = Make(name, position, in)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    Rigidbody* Ball(const char* name, const glm::vec3& position, float radius, Scene* in = nullptr) {
        GameObject* go = Make(name, position, in);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }

    Engine engine;
    Scene& scene = engine.scenes().CreateScene("physics");
};

}  // namespace jw::physics::test

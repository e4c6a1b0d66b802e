#include "game/mechanics/Projection.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/PhysicObject.h"
#include "game/mechanics/StaticObstacle.h"

namespace jw::game {

namespace {

// The copy must not show: the root's own renderer when it has one (its children are its parts),
// otherwise every renderer below it.
void Hide(GameObject& copy) {
    if (render::Renderer* own = copy.GetComponent<render::Renderer>()) {
        own->SetEnabled(false);
        return;
    }
    for (render::Renderer* r : copy.GetComponentsInChildren<render::Renderer>(false)) r->SetEnabled(false);
}

}  // namespace

void Projection::OnEnable() { _line = GetComponent<render::LineRenderer>(); }

void Projection::Start() { CreatePhysicsScene(); }

void Projection::CreatePhysicsScene() {
    _physicsScene = &_simulationScene->GetOrCreateExtension<physics::PhysicsWorld>();
    SceneManager& scenes = Engine::Get().scenes();
    // Copied in hierarchy order, once: obstacles added later are not previewed.
    const std::vector<Transform*> children = _obstaclesParent->children();
    for (Transform* child : children) {
        GameObject& copy = Instantiate(child->gameObject(), nullptr, child->position(), child->rotation());
        Hide(copy);
        scenes.MoveGameObjectToScene(copy, *_simulationScene);
        if (!child->gameObject().GetComponent<StaticObstacle>()) _spawnedObjects.emplace_back(child, &copy.transform());
        _ghostObjects.emplace_back(&copy);
    }
}

void Projection::Update() {
    for (const auto& [obstacle, copy] : _spawnedObjects) {
        // After DeliteSimulation, or once an obstacle has gone, the pair names nothing to follow.
        Transform* from = obstacle.Get();
        Transform* to = copy.Get();
        if (!from || !to) continue;
        to->SetPositionAndRotation(from->position(), from->rotation());
    }
}

void Projection::SimulateTrajectory(const glm::vec3& pos, const glm::quat& rotation, const glm::vec3& velocity) {
    render::LineRenderer& line = *_line;
    line.SetEnabled(true);
    GameObject& ghost = Instantiate(_physicObjectTemplate->gameObject(), pos, rotation);
    _ghostObj = ghost.GetComponent<PhysicObject>();
    Engine::Get().scenes().MoveGameObjectToScene(ghost, *_simulationScene);
    _ghostObj->Init(velocity);

    const int steps = _maxPhysicsFrameIterations > 0 ? _maxPhysicsFrameIterations : 0;
    line.SetPositionCount(steps);
    const float dt = Time::fixedDeltaTime();
    const Transform& ghostTransform = ghost.transform();
    for (int i = 0; i < steps; ++i) {
        _physicsScene->Simulate(dt);
        line.SetPosition(i, ghostTransform.position());
    }
    // Gone from the copy scene's physics at once, so a second preview in the same frame flies alone.
    Destroy(&ghost);
}

void Projection::StopSimulation() { _line->SetEnabled(false); }

void Projection::DeliteSimulation() {
    for (const Ref<GameObject>& copy : _ghostObjects)
        if (GameObject* go = copy.Get()) Destroy(go);
    _ghostObjects = {};
}

}  // namespace jw::game

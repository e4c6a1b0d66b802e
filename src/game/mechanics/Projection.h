#pragma once
// The launcher's trajectory preview. It keeps hidden copies of the obstacles in a scene whose
// physics nothing but this steps, launches a rigid ghost there with the throw's place and impulse,
// steps that scene _maxPhysicsFrameIterations times in one go and draws the line through the ghost's
// positions. The soft-body solver takes no part: the path is a rigid ghost's.

#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/mechanics/PhysicObject.h"

namespace jw {
class Scene;
}
namespace jw::physics {
class PhysicsWorld;
}
namespace jw::render {
class LineRenderer;
}

namespace jw::game {

class Projection final : public Component {
    JW_COMPONENT(Projection)

public:
    void OnEnable() override;
    // The launcher's enable handler has supplied the scene by now; the obstacles are copied here.
    void Start() override;
    // Moving obstacles are followed; static copies stay where they were made.
    void Update() override;

    void SetSimulationScene(Scene* simulationScene) { _simulationScene = simulationScene; }
    void SimulateTrajectory(const glm::vec3& pos, const glm::quat& rotation, const glm::vec3& velocity);
    void StopSimulation();
    void DeliteSimulation();

    Scene* SimulationScene() const { return _simulationScene; }
    const std::vector<Ref<GameObject>>& GhostObjects() const { return _ghostObjects; }
    // Each non-static obstacle with its copy, in the order they were copied.
    const std::vector<std::pair<Ref<Transform>, Ref<Transform>>>& SpawnedObjects() const { return _spawnedObjects; }

    void Reflect(FieldVisitor& v) override {
        v.Field("_maxPhysicsFrameIterations", _maxPhysicsFrameIterations);
        v.Field("_physicObjectTemplate", _physicObjectTemplate);
        v.Field("_obstaclesParent", _obstaclesParent);
    }

private:
    void CreatePhysicsScene();

    int _maxPhysicsFrameIterations = 100;
    Ref<PhysicObject> _physicObjectTemplate;
    Ref<Transform> _obstaclesParent;
    Ref<render::LineRenderer> _line;
    Scene* _simulationScene = nullptr;
    physics::PhysicsWorld* _physicsScene = nullptr;
    std::vector<std::pair<Ref<Transform>, Ref<Transform>>> _spawnedObjects;
    std::vector<Ref<GameObject>> _ghostObjects;
    Ref<PhysicObject> _ghostObj;
};

}  // namespace jw::game

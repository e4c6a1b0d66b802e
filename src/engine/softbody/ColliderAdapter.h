#pragma once
// Lets an engine collider (box, sphere, capsule or convex mesh) collide with the particles of the
// solver among its parents, or else the scene's first. The collider's pose and size are read
// before every solver step. If the collider's object has a Rigidbody that particles may push (not
// kinematic, not marked kinematic for particles), the particles' push is applied to it after
// the step; otherwise the collider only pushes particles.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::softbody {

class SoftBodySolver;

class ColliderAdapter : public Component {
    JW_COMPONENT(ColliderAdapter)

public:
    // The collider to follow; the first Collider on this object when never set.
    void SetSourceCollider(physics::Collider* collider) { _source = collider; }
    physics::Collider* sourceCollider() const;
    SoftBodySolver* solver() const { return _solver.Get(); }
    ColliderId colliderId() const { return _collider; }
    // Friction against particles when there is no source collider to take it from.
    float friction() const { return _friction; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SoftBodySolver;
    void BeforeStep();
    void AfterStep();
    bool PushesBack() const;

    Ref<physics::Collider> _source;
    float _friction = 0.5f;
    Ref<SoftBodySolver> _solver;
    ColliderId _collider;
    bool _placed = false;
    physics::ShapeType _kind = physics::ShapeType::Box;
    glm::vec4 _size{0.0f};  // what the shape was built from, to rebuild it when it changes
    const void* _hull = nullptr;
};

}  // namespace jw::softbody

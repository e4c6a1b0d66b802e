#pragma once
// A soft body made from a blueprint, in the solver among its parents (or else the scene's first).
// Enabling puts its particles in where the object stands; disabling takes them out. After each
// step the object's transform follows its particles (centre and best-fit rotation); a transform
// moved or scaled by anything else (a tween) carries the particles with it at the next step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::softbody {

class SoftBodySolver;

class SoftBodyActor : public Component {
    JW_COMPONENT(SoftBodyActor)

public:
    // Takes effect at once when the component is enabled (the body re-enters where it stands),
    // otherwise at the next enable.
    void SetBlueprint(std::shared_ptr<const ParticleBlueprint> blueprint);
    const ParticleBlueprint* blueprint() const { return _blueprint.Get(); }

    SoftBodySolver* solver() const { return _solver.Get(); }
    bool inSolver() const;
    ActorId actorId() const { return _actor; }
    // The solver indices of this body's particles, in blueprint order; valid until a body is
    // added to or removed from the solver. Empty when not in a solver.
    ParticleRange particles() const;
    std::vector<int> solverIndices() const;
    // Per-particle data in the solver frame, by position in the body (0 = the first particle).
    glm::vec4 ParticleVelocity(std::size_t i) const;
    void SetParticleVelocity(std::size_t i, const glm::vec4& v);
    glm::vec4 ParticleAngularVelocity(std::size_t i) const;
    void SetParticleAngularVelocity(std::size_t i, const glm::vec4& w);
    void SetParticleExternalForce(std::size_t i, const glm::vec4& f);
    // A force on the whole body for the next step, in the solver frame, spread by mass.
    void AddForce(const glm::vec3& force);
    // Centre, rotation and velocities after the last step, in the solver frame; null when out.
    const ActorState* state() const;
    // The body's scale relative to the solver frame (the blueprint is scaled by it).
    glm::vec3 scaleInSolver() const { return _scale; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SoftBodySolver;
    void Enter();
    void Leave();
    void BeforeStep();
    void AfterStep();
    ActorSettings Settings() const;
    float* ParticleArray(std::span<glm::vec4> data, std::size_t i) const;

    // Shared read-only data; held as non-const only because the asset slot is type-erased.
    AssetRef<ParticleBlueprint> _blueprint;
    float _stiffness = 0.5f;
    float _damping = 0.5f;
    float _friction = 0.5f;
    float _localFrequency = 40.0f;
    float _recoveryDamping = ActorSettings{}.recoveryDamping;
    bool _kinematic = false;

    Ref<SoftBodySolver> _solver;
    ActorId _actor;
    glm::vec3 _scale{1.0f};
    // The pose this component last wrote to the transform, in world space; a different one at the
    // next step means someone else moved the object.
    glm::vec3 _writtenPosition{0.0f};
    glm::quat _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _writtenScale{1.0f};
};

}  // namespace jw::softbody

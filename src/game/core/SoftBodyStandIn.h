#pragma once
// Left over from before the softbody module's components landed; the game itself now uses
// softbody::SoftBodySolver, SoftBodyActor, SoftBodySkinner and ColliderAdapter (see the letter
// templates and tests/game/core/LetterRig.cpp). Only the flow tests still name these two; once
// FlowScene builds its letters from content/templates/letters and its solver from SoftBodySolver,
// delete this pair. It is not registered with the game's types.
//
// A solver component whose object's local space is the solver frame, and a letter's soft body in
// it, found from the mesh its renderer shows; engine colliders collide with the particles one way.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::game {

class StandInSoftBody;

class StandInSolver final : public Component {
    JW_COMPONENT(StandInSolver)

public:
    using Listener = std::function<void(Component* sender, const softbody::ContactReport& report)>;

    StandInSolver();
    ~StandInSolver() override;

    softbody::ParticleSolver& solver() { return *_solver; }
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    // The soft body that owns a particle of the last report, or null.
    StandInSoftBody* OwnerOf(const softbody::ContactReport& report, std::int32_t particle) const;

    // One fixed step of the frame: bodies and colliders brought up to date, the step, bodies
    // placed where their particles went, then the contact report to every listener.
    void Step(float dt);

    bool Join(StandInSoftBody& body);
    void Leave(StandInSoftBody& body);
    softbody::ActorId ActorOf(const StandInSoftBody& body) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    softbody::Pose PoseOf(const Transform& t) const;
    void SyncColliders();

    std::unique_ptr<softbody::ParticleSolver> _solver;
    std::map<ObjectId, softbody::ActorId> _actors;
    // What a collider's shape was built from; it is rebuilt only when one of these changes.
    struct ColliderEntry {
        softbody::ColliderId id;
        int kind = 0;
        glm::vec3 halfExtents{0.0f};
        glm::vec3 scale{0.0f};
        float radius = 0.0f;
        float halfHeight = 0.0f;
        const void* hull = nullptr;
        bool Same(const ColliderEntry& o) const {
            return kind == o.kind && halfExtents == o.halfExtents && scale == o.scale && radius == o.radius &&
                   halfHeight == o.halfHeight && hull == o.hull;
        }
    };
    std::map<ObjectId, ColliderEntry> _colliders;
    std::map<int, Listener> _listeners;
    int _nextListener = 1;
};

class StandInSoftBody final : public Component {
    JW_COMPONENT(StandInSoftBody)

public:
    // The solver among this object's ancestors that holds its particles now, or null. A live body
    // re-parented under a solver joins it here at once rather than at the next step.
    StandInSolver* solver();
    softbody::ParticleRange Particles();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v.Field("_stiffness", _stiffness); }

    float stiffness() const { return _stiffness; }

private:
    friend class StandInSolver;
    Ref<StandInSolver> _solver;
    float _stiffness = 0.35f;
};

}  // namespace jw::game

#pragma once
// The particle soft-body solver: bodies made of particles held in shape by shape matching,
// colliding with each other through a spatial hash and with rigid colliders, stepped with fixed
// substeps (position-based dynamics). All data is structure-of-arrays in the solver frame; the
// game reads and writes per-particle velocities, angular velocities and forces between steps.
//
// A step, in order (the Stage list): wake what the game or a moving collider touched, apply
// external forces (then clear them) and spin changes; for each substep predict positions, refresh
// the pair lists (PairCache) if particles moved far, find collider contacts, project shape
// matching, particle and collider contacts, and derive velocities; then fit each body's centre and
// rotation, damp its wobble, build the contact report, and put to sleep each body that has come to
// rest on bodies at rest. Asleep bodies cost nearly nothing until something wakes them.
// Nothing is called back during a step. The stages share a StepContext and live in
// ParticleSolverStep, ParticleSolverContacts, ParticleSolverShapes and ParticleSolverSleep; bodies
// and colliders are managed in ParticleSolver.cpp.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/softbody/ColliderShape.h"
#include "engine/softbody/ContactReport.h"
#include "engine/softbody/PairCache.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/softbody/SolverSettings.h"
#include "engine/softbody/StageTimes.h"
#include "engine/softbody/WorkerPool.h"

namespace jw::softbody {

struct StepContext;
struct DeformationSums;
struct RecoveryDamping;
struct FitSums;

struct ActorId {
    std::uint32_t slot = ~0u;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ActorId&, const ActorId&) = default;
};

struct ColliderId {
    std::uint32_t slot = ~0u;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

// Placement of a body or collider in the solver frame. Scale applies to blueprints only.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ParticleRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct ColliderSettings {
    float friction = 0.5f;
    // Impulses of the particles on this collider are summed for the owner to apply to its body.
    // Off for static colliders and for bodies that particles must not push.
    bool receivesImpulses = false;
};

// Push of the particles on a collider during the last step, in the solver frame; the angular part
// is taken about the collider's position.
struct ColliderImpulse {
    glm::vec3 linear{0.0f};
    glm::vec3 angular{0.0f};
};

// Everything the solver knows about one body after a step.
struct ActorState {
    glm::vec3 centre{0.0f};  // centre of mass
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 origin{0.0f};  // where the blueprint's origin is now: the pose a transform follows
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

class ParticleSolver {
public:
    explicit ParticleSolver(const SolverSettings& settings = {});

    const SolverSettings& settings() const { return _settings; }
    void SetSettings(const SolverSettings& settings);

    // World gravity and the rotation of the solver frame in the world; the solver uses the
    // gravity turned into its own frame.
    void SetGravity(glm::vec3 worldGravity, glm::quat frameRotation = glm::quat(1, 0, 0, 0));
    glm::vec3 gravity() const { return _gravity; }  // in the solver frame

    // --- bodies -------------------------------------------------------------------------------
    // Places a copy of the blueprint's particles at the pose, at rest. An empty blueprint gives an
    // actor with no particles (still a valid id).
    ActorId AddActor(const ParticleBlueprint& blueprint, const Pose& pose, const ActorSettings& settings = {});
    // Takes the actor's particles out; later particles move down to keep the arrays dense, so
    // particle indices are valid only until the next add or remove. False for a stale id.
    bool RemoveActor(ActorId id);
    bool Contains(ActorId id) const;
    std::size_t actorCount() const { return _order.size(); }
    ParticleRange ActorParticles(ActorId id) const;
    // Asleep: left out of the steps until something wakes it (false for a stale id).
    bool Asleep(ActorId id) const;
    const ActorState* ActorStateOf(ActorId id) const;
    void SetActorSettings(ActorId id, const ActorSettings& settings);
    // Moves the body so its origin lands at the pose (keeping its deformation and velocities);
    // for a kinematic actor this is the target reached at the end of the next step.
    void SetActorPose(ActorId id, const Pose& pose);
    // A force on the whole body for the next step, spread over its particles by mass.
    void AddActorForce(ActorId id, glm::vec3 force);
    void SetActorVelocity(ActorId id, glm::vec3 velocity);
    // The actor table entry of an id (what particleActor() holds), or -1.
    std::int32_t ActorIndex(ActorId id) const;

    // --- colliders ----------------------------------------------------------------------------
    ColliderId AddCollider(const ColliderShape& shape, glm::vec3 position, glm::quat rotation,
                           const ColliderSettings& settings = {});
    bool RemoveCollider(ColliderId id);
    bool Contains(ColliderId id) const { return Find(id) != nullptr; }
    // The pose the collider reaches at the end of the next step; particles feel it move during
    // the step. `teleport` jumps there without sweeping.
    void SetColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation, bool teleport = false);
    void SetColliderShape(ColliderId id, const ColliderShape& shape);
    void SetColliderSettings(ColliderId id, const ColliderSettings& settings);
    ColliderImpulse ColliderImpulseOf(ColliderId id) const;
    std::size_t colliderCount() const;

    // --- stepping -----------------------------------------------------------------------------
    void Step(float dt);
    int lastSubsteps() const { return _lastSubsteps; }
    // How many times the wide particle pair list has been rebuilt (the neighbour search run), for
    // benchmarks: a resting pile should not need it.
    std::uint64_t pairSearches() const { return _pairCache.searches(); }
    // Milliseconds spent in each stage of the steps taken while timing was on, for benchmarks.
    void SetStageTiming(bool on) { _timing = on; }
    const StageTimes& stageTimes() const { return _stageTimes; }
    void ResetStageTimes() { _stageTimes = {}; }

    // --- per-particle data, in the solver frame (w unused) --------------------------------------
    std::size_t particleCount() const { return _pos.size(); }
    std::span<glm::vec4> positions() { return _pos; }
    std::span<glm::vec4> velocities() { return _vel; }
    std::span<glm::vec4> angularVelocities() { return _angVel; }
    std::span<glm::vec4> externalForces() { return _force; }
    std::span<const glm::vec4> positions() const { return _pos; }
    std::span<const glm::vec4> velocities() const { return _vel; }
    std::span<const glm::vec4> angularVelocities() const { return _angVel; }
    std::span<const glm::vec4> externalForces() const { return _force; }
    std::span<const float> inverseMasses() const { return _invMass; }
    std::span<const float> radii() const { return _radius; }
    // Rest offset of each particle from its body's centre of mass, in the body frame.
    std::span<const glm::vec4> restOffsets() const { return _rest; }
    std::span<const std::int32_t> particleActor() const { return _particleActor; }

    // --- after a step -------------------------------------------------------------------------
    ContactReport Report() const;
    std::span<const ParticleContact> contacts() const { return _contacts; }
    // The user data an actor table entry was registered with; 0 for a free entry.
    std::uint64_t ActorUserData(std::int32_t actorIndex) const;

private:
    struct Cluster {
        std::uint32_t first;  // into _clusterParticle / _clusterRest
        std::uint32_t count;
        float invTotalMass;
        glm::quat rotation;
        glm::mat3 invRestMoment;  // inverse of sum(m * q * q^T), for the best linear fit
    };
    struct Actor {
        std::uint32_t generation = 1;
        bool alive = false;
        ParticleRange particles;
        std::uint32_t clusterFirst = 0, clusterCount = 0;
        ActorSettings settings;
        float totalMass = 0.0f;
        glm::vec3 centreInBody{0.0f};  // centre of mass relative to the blueprint origin, scaled
        glm::vec3 scale{1.0f};
        ActorState state;
        glm::vec3 lastSpin{0.0f};  // angular velocity written to its particles at the last step end
        Pose kinematicFrom, kinematicTo;
        float shapeAlpha = 1.0f;               // projection weight per pass, for the current substep length
        float shapeBeta = 0.0f;                // share of the cluster's own linear deformation kept in its goal
        float recoveryScale = 1.0f;            // of shapeAlpha while the body springs back (see DampRecovery)
        bool onCollider = false;               // this substep: a particle of it touches a collider
        glm::vec3 boxMin{0.0f}, boxMax{0.0f};  // current substep bounds, prev and predicted
        // Bodies at rest fall asleep (see UpdateSleep): an asleep body is left out of the step
        // (shapes, collider contacts, motion) until something wakes it.
        float restTime = 0.0f;  // how long every particle has been held
        // Where its rigid motion was when the current still window began, and how long it has
        // stayed within the creep distance of it since (below 0: no window yet).
        glm::vec3 stillCentre{0.0f};
        glm::quat stillRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float stillTime = -1.0f;
        bool asleep = false;
        bool held = false;   // this step: every particle held (kinematic: the pose did not change)
        bool posed = false;  // kinematic: its particles have been put where its pose says
        // Squared distance its furthest particle has been from where the step found it, up to
        // this substep's prediction.
        float stepTravel2 = 0.0f;
        float settledSpeed2 = 0.0f;  // largest squared particle speed the step ends with
        float startSpeed2 = 0.0f;    // largest squared particle speed the step starts with
    };
    struct Collider {
        std::uint32_t generation = 1;
        bool alive = false;
        ColliderShape shape;
        ColliderSettings settings;
        glm::vec3 fromPos{0.0f}, toPos{0.0f};
        glm::quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
        ColliderImpulse impulse;
        // This substep: the poses at its start and end, and the bounds swept between them.
        glm::vec3 startPos{0.0f}, endPos{0.0f};
        glm::quat startRot{1, 0, 0, 0}, endRot{1, 0, 0, 0};
        glm::vec3 boxMin{0.0f}, boxMax{0.0f};
    };
    struct ColliderContact {
        std::uint32_t particle;
        std::uint32_t collider;
        glm::vec3 normal;  // at the end of the substep
        glm::vec3 point;   // surface point at the end of the substep
        glm::vec3 motion;  // how far that surface point moved during the substep
        float friction;
        float startDepth;  // overlap at the start of the substep
    };
    // A collider's substep rotations as the contact search uses them, taken once a substep.
    struct ColliderFrame {
        glm::quat invStart{1, 0, 0, 0};
        glm::mat3 startRot{1.0f}, endRot{1.0f};
    };
    // One body's side of the collider contacts, found side by side with the other
    // bodies'. Both lists run collider by collider (ranges per collider, dead ones empty), so each
    // particle meets its colliders in collider order whatever the thread count. A cache line of
    // its own: the threads grow neighbouring bodies' lists at once.
    struct alignas(64) BodyColliderContacts {
        std::vector<std::uint32_t> candidates;    // this step: particles that may come near each collider
        std::vector<std::uint32_t> candidateEnd;  // per collider: end in candidates
        std::vector<ColliderContact> contacts;    // this substep's
        std::vector<std::uint32_t> contactEnd;    // per collider: end in contacts
        std::vector<std::uint32_t> swept;         // scratch: candidates whose path meets a collider's bounds
        // Per contact, while some collider takes impulses: the impulse of the last pass on the
        // collider (w = 1 where the contact pushed), summed once every body is done.
        std::vector<glm::vec4> pushes;
    };

    Actor* Find(ActorId id);
    const Actor* Find(ActorId id) const;
    Collider* Find(ColliderId id);
    const Collider* Find(ColliderId id) const;

    // The stages, in the order Step runs them.
    void BeginStep(StepContext& ctx);
    // Nothing awake and no kinematic body to move: no particle can move this step.
    bool Quiet() const;
    void PlanSubsteps(StepContext& ctx);
    void Predict(const StepContext& ctx);
    void RefreshPairs(StepContext& ctx);
    void FindColliderContacts();
    void ProjectShapes();
    void SolveParticleContacts(const StepContext& ctx);
    void SolveColliderContacts(const StepContext& ctx);
    // Between two substeps, one pass over each body: the velocities of the substep that ends,
    // their damping while the body springs back, and the prediction of the next (ctx moves on to it).
    void UpdateVelocitiesAndPredict(StepContext& ctx);
    // After the last substep, one pass over each body: its velocities and their damping, then what
    // the particles carry into the next step (SettleActor), then the body's fit (EndStepActor).
    void FinishSubsteps(const StepContext& ctx);
    // Which bodies touch a collider this substep, for DampRecovery's rolling loss.
    void MarkBodiesOnColliders();
    // From the sums the body's velocity update gathered: how much of its deformation velocity to
    // take away and its shape weight for the next substeps.
    RecoveryDamping DampRecovery(Actor& a, const StepContext& ctx, const DeformationSums& sums);
    // A step without substeps (nothing can move) ends here instead.
    void EndStep(const StepContext& ctx);
    void BuildReport();
    void UpdateSleep(const StepContext& ctx);

    // Helpers of the stages. The per-body parts touch only their body's particles and fields
    // (and its place k in the drift probe).
    // With the recovery damping the substep that ended left for the body.
    void PredictActor(Actor& a, const StepContext& ctx, const RecoveryDamping& damping);
    void PredictColliders(const StepContext& ctx);
    // Returns the sums DampRecovery needs (where it damps the body).
    DeformationSums UpdateVelocitiesActor(std::size_t k, Actor& a, const DriftProbe& probe, const StepContext& ctx);
    // The recovery damping, the settling and the body's fit, in one pass.
    void SettleActor(Actor& a, const StepContext& ctx, const RecoveryDamping& damping);
    void EndStepActor(Actor& a, const StepContext& ctx);
    void EndStepColliders();
    int ChooseSubsteps(float dt) const;
    // Once a step: the particles that may come near each collider during the step, judged from
    // where they start with room for `travel`; the substeps test only those (or every particle of
    // a body that went further). Also takes each particle's place at the start of the step.
    void FindColliderCandidates(int substeps, float travel);
    void FindColliderContacts(std::size_t k, const Actor& a);
    void SolveColliderContacts(BodyColliderContacts& body, float invH, float allowance);
    // The bodies' collider contacts are stale (a body or collider was removed).
    void ClearColliderContacts() { _bodyColliders.clear(); }
    void ProjectShapes(Actor& a);
    // Calls fn(actor) for every live actor, spread over the worker threads.
    template <class Fn> void ForEachActor(Fn&& fn) {
        _pool->ParallelFor(_order.size(), 2, [&](std::size_t k) { fn(_actors[_order[k]]); });
    }
    // Tells the pair cache how far the body at place k of _order has moved since its lists were
    // taken; kept while the body sleeps (it cannot move).
    void MeasureDrift(std::size_t k);
    void FitActor(Actor& actor);
    void FitActor(Actor& actor, const FitSums& sums);
    void RefreshDerived();
    void Wake(Actor& a);
    void WakeAll();
    void WakeNearMovers();
    enum class Stillness { Moved, Within, Still };
    Stillness TrackStillness(Actor& a, float dt);

    SolverSettings _settings;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};

    // Particles, dense, grouped by actor in _order's order.
    std::vector<glm::vec4> _pos, _prev, _vel, _angVel, _force, _rest, _goal, _stepStart;
    std::vector<float> _invMass, _radius, _friction, _clusterShare;
    std::vector<float> _stepInvMass;        // this step's: zero for asleep and kinematic bodies
    std::vector<std::uint8_t> _sleepMarks;  // by actor slot: what UpdateSleep learned of each body
    std::vector<std::uint32_t> _island;     // by actor slot: union-find parent over touching bodies
    std::vector<std::int32_t> _particleActor;

    std::vector<Cluster> _clusters;
    std::vector<std::uint32_t> _clusterParticle;
    std::vector<glm::vec4> _clusterRest;  // offset from the cluster's rest centre, w = mass

    std::vector<Actor> _actors;         // table, by slot
    std::vector<std::uint32_t> _order;  // live actor slots in particle order
    std::vector<std::uint32_t> _freeActors;
    std::vector<std::uint64_t> _actorUserData;  // by slot, for reports

    std::vector<Collider> _colliders;
    std::vector<std::uint32_t> _freeColliders;

    PairCache _pairCache;
    std::vector<PairBody> _pairBodies;                 // in _order's order, filled when the cache searches
    std::vector<BodyColliderContacts> _bodyColliders;  // by place in _order
    std::vector<glm::vec3> _colliderStepBox;           // per collider: min and max over the step, with reach
    std::vector<ColliderFrame> _colliderFrames;        // per collider, this substep
    float _candidateTravel = 0.0f;
    bool _colliderImpulses = false;  // this step: some collider takes impulses
    std::vector<ParticleContact> _contacts;
    // The report's runs of pairs, each found on its own (on a cache line of its own, as the threads
    // grow neighbouring runs at once).
    struct alignas(64) ReportRun {
        std::vector<ParticleContact> contacts;
    };
    std::vector<ReportRun> _reportRuns;
    std::vector<std::int32_t> _simplexStart, _simplexCount, _simplices;

    float _maxRadius = 0.0f, _minRadius = 0.0f;
    float _lastMaxSpeed = 0.0f;
    int _lastSubsteps = 0;
    std::uint32_t _passCount = 0;
    std::unique_ptr<WorkerPool> _pool = std::make_unique<WorkerPool>(1);
    bool _timing = false;
    StageTimes _stageTimes;
};

}  // namespace jw::softbody

#pragma once
// The particle solver on a scene object. Its object's local space is the solver frame: particle
// data, forces and velocities are all in it, and gravity (one for every world) is turned into it.
// The engine steps it in the fixed step before the rigid bodies; a scene that owns its physics
// steps it by hand with Step().
//
// A step, in order: colliders and actors catch up with their transforms, the particles step, the
// adapted rigid bodies get the particles' push, every actor's transform follows its particles,
// and then the contact report goes to the listeners. Bodies disabled by a listener leave the
// solver once all listeners have had the report.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::softbody {

class SoftBodyActor;
class ColliderAdapter;

class SoftBodySolver : public Component {
    JW_COMPONENT(SoftBodySolver)

public:
    using ContactListener = std::function<void(SoftBodySolver& solver, const ContactReport& report)>;

    SoftBodySolver();
    ~SoftBodySolver() override;

    ParticleSolver& solver() { return *_solver; }
    const ParticleSolver& solver() const { return *_solver; }

    // Returns an id for RemoveContactListener. Listeners run in the order they were added; one
    // that throws is logged and the others still run.
    int AddContactListener(ContactListener listener);
    void RemoveContactListener(int id);

    void Step(float dt);

    // The worker threads every solver steps its bodies on from its next enable (1 to 16; 1 runs
    // them on the caller's thread). A property of the machine, not of a scene: the app sets it
    // once. The results are the same on any count.
    static void SetThreads(int threads);
    static int Threads();

    // The actor component that owns a particle (from a report's particle-to-actor table), or null.
    SoftBodyActor* ActorOfParticle(std::int32_t particle) const;
    SoftBodyActor* ActorAt(std::int32_t actorIndex) const;

    // World <-> solver frame. The frame's scale is taken as uniform (its x component).
    glm::vec3 ToSolverPoint(const glm::vec3& world) const;
    glm::vec3 ToWorldPoint(const glm::vec3& local) const;
    glm::quat ToSolverRotation(const glm::quat& world) const;
    glm::quat ToWorldRotation(const glm::quat& local) const;
    float frameScale() const;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline int s_threads = 1;
    friend class SoftBodyActor;
    friend class ColliderAdapter;
    void Attach(SoftBodyActor& actor);
    void Detach(SoftBodyActor& actor);
    void Attach(ColliderAdapter& adapter);
    void Detach(ColliderAdapter& adapter);
    // While the report is out, removals wait so the report's tables stay valid.
    bool dispatching() const { return _dispatching; }
    void DeferRemoval(ActorId id) { _deferred.push_back(id); }
    void ApplySettings();

    std::unique_ptr<ParticleSolver> _solver;
    std::vector<Ref<SoftBodyActor>> _actors;
    std::vector<Ref<ColliderAdapter>> _adapters;
    std::vector<std::pair<int, ContactListener>> _listeners;
    std::vector<ActorId> _deferred;
    int _nextListener = 1;
    bool _dispatching = false;

    // Editor fields (see SolverSettings).
    int _substeps = 4;
    int _maxSubsteps = 12;
    int _iterations = 1;
    float _maxSpeed = 40.0f;
    float _maxAngularSpeed = 30.0f;
    float _sleepThreshold = 0.04f;
    float _contactReportMargin = 0.02f;
    float _particleMass = 0.0f;  // 0: each blueprint's own
};

}  // namespace jw::softbody

/*
 * Runs a ParticleSolver as a component of a scene object. Bodies and colliders attach themselves
 * to its lists, and Step calls their hooks on either side of the particle step before handing the
 * contact report to the listeners. Enabling copies the fields into the solver and enters it in the
 * scene's SoftBodyWorld, where the fixed-step system finds it. The conversions at the end tie
 * world space to the solver frame and are what bodies use to pass poses in and out.
 */
#include "engine/softbody/SoftBodySolver.h"

#include <algorithm>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/softbody/ColliderAdapter.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodyWorld.h"

namespace jw::softbody {

SoftBodySolver::SoftBodySolver() : _solver(std::make_unique<ParticleSolver>()) {}
SoftBodySolver::~SoftBodySolver() = default;

void SoftBodySolver::Reflect(FieldVisitor& v) {
    v.Field("_substeps", _substeps);
    v.Field("_maxSubsteps", _maxSubsteps);
    v.Field("_iterations", _iterations);
    v.Field("_maxSpeed", _maxSpeed);
    v.Field("_maxAngularSpeed", _maxAngularSpeed);
    v.Field("_sleepThreshold", _sleepThreshold);
    v.Field("_contactReportMargin", _contactReportMargin);
    v.Field("_particleMass", _particleMass);
}

void SoftBodySolver::ApplySettings() {
    // Starting from the current settings keeps the values of members that have no field here.
    SolverSettings s = _solver->settings();
    s.substeps = _substeps;
    s.maxSubsteps = _maxSubsteps;
    s.iterations = _iterations;
    s.maxSpeed = _maxSpeed;
    s.maxAngularSpeed = _maxAngularSpeed;
    s.sleepThreshold = _sleepThreshold;
    s.contactReportMargin = _contactReportMargin;
    s.particleMass = _particleMass;
    s.threads = s_threads;
    _solver->SetSettings(s);
}

// A request for 0 gives 1 and one for 40 gives 16.
void SoftBodySolver::SetThreads(int threads) { s_threads = std::clamp(threads, 1, 16); }

int SoftBodySolver::Threads() { return s_threads; }

void SoftBodySolver::Awake() { ApplySettings(); }

void SoftBodySolver::OnEnable() {
    ApplySettings();
    scene().GetOrCreateExtension<SoftBodyWorld>().Add(*this);
    // Colliders and bodies enabled before any solver was there join now.
    for (ColliderAdapter* a : scene().FindObjectsOfType<ColliderAdapter>()) {
        // These are enabled already, so their hook is called by hand. Each looks up its own solver
        // in it, and those that have one are left alone.
        if (!a->solver() && a->isActiveAndEnabled()) a->OnEnable();
    }
    for (SoftBodyActor* a : scene().FindObjectsOfType<SoftBodyActor>()) {
        if (!a->solver() && a->isActiveAndEnabled()) a->OnEnable();
    }
}

void SoftBodySolver::OnDisable() {
    // Only the world's entry goes. Attached bodies stay on the lists and carry on when the solver
    // is enabled again.
    if (SoftBodyWorld* world = scene().GetExtension<SoftBodyWorld>()) world->Remove(*this);
}

int SoftBodySolver::AddContactListener(ContactListener listener) {
    // Ids count upwards and a removed one is not handed out again, so Step can tell by id alone
    // whether a listener is still registered.
    const int id = _nextListener++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void SoftBodySolver::RemoveContactListener(int id) {
    _listeners.erase(
        std::remove_if(_listeners.begin(), _listeners.end(), [id](const auto& l) { return l.first == id; }),
        _listeners.end());
}

void SoftBodySolver::Attach(SoftBodyActor& actor) {
    // Detaching first keeps a body on the list once, however often it attaches.
    Detach(actor);
    _actors.emplace_back(&actor);
}

void SoftBodySolver::Detach(SoftBodyActor& actor) {
    // References whose component is gone are dropped in the same pass.
    _actors.erase(std::remove_if(_actors.begin(), _actors.end(),
                                 [&](const Ref<SoftBodyActor>& r) { return !r || r.Get() == &actor; }),
                  _actors.end());
}

void SoftBodySolver::Attach(ColliderAdapter& adapter) {
    Detach(adapter);
    _adapters.emplace_back(&adapter);
}

void SoftBodySolver::Detach(ColliderAdapter& adapter) {
    _adapters.erase(std::remove_if(_adapters.begin(), _adapters.end(),
                                   [&](const Ref<ColliderAdapter>& r) { return !r || r.Get() == &adapter; }),
                    _adapters.end());
}

void SoftBodySolver::Step(float dt) {
    // Passed on every step, since both gravity and the object's rotation may have changed since
    // the last.
    _solver->SetGravity(physics::Physics::gravity(), transform().rotation());
    // Copies: a component's hook may enable or disable others.
    const std::vector<Ref<ColliderAdapter>> adapters = _adapters;
    const std::vector<Ref<SoftBodyActor>> actors = _actors;
    // Each reference is looked up just before its call, so a component destroyed by an earlier
    // hook is skipped.
    for (const auto& a : adapters)
        if (ColliderAdapter* c = a.Get()) Guarded(c, [&] { c->BeforeStep(); });
    for (const auto& a : actors)
        if (SoftBodyActor* c = a.Get()) Guarded(c, [&] { c->BeforeStep(); });

    // Has to stand between the two rounds of hooks: the first brings moved transforms in, the
    // second reads the new state out.
    _solver->Step(dt);

    for (const auto& a : adapters)
        if (ColliderAdapter* c = a.Get()) Guarded(c, [&] { c->AfterStep(); });
    for (const auto& a : actors)
        if (SoftBodyActor* c = a.Get()) Guarded(c, [&] { c->AfterStep(); });

    // The report: listeners may disable bodies (their removal waits until everyone has it) or
    // remove themselves.
    const ContactReport report = _solver->Report();
    // A copy, so listeners can be added or removed during the loop. One added now first hears the
    // next report.
    const auto listeners = _listeners;
    _dispatching = true;
    for (const auto& [id, fn] : listeners) {
        // The copy still holds a listener that an earlier one has just removed; it must not be
        // called any more.
        const bool stillListening =
            std::any_of(_listeners.begin(), _listeners.end(), [id = id](const auto& l) { return l.first == id; });
        if (stillListening && fn) Guarded(this, [&, &fn = fn] { fn(*this, report); });
    }
    _dispatching = false;
    // A body that left and re-entered during the report has a new id by now, so only its old
    // particles go.
    for (ActorId id : _deferred) _solver->RemoveActor(id);
    _deferred.clear();
}

SoftBodyActor* SoftBodySolver::ActorAt(std::int32_t actorIndex) const {
    const std::uint64_t data = _solver->ActorUserData(actorIndex);
    // Zero stands for no owner.
    if (data == 0) return nullptr;
    const ObjectId id{static_cast<std::uint32_t>(data >> 32), static_cast<std::uint32_t>(data & 0xffffffffu)};
    // Undoes the packing in SoftBodyActor::Settings. The cast gives null if the object found is
    // not a soft body.
    return dynamic_cast<SoftBodyActor*>(ObjectTable::Instance().Find(id));
}

SoftBodyActor* SoftBodySolver::ActorOfParticle(std::int32_t particle) const {
    const auto table = _solver->particleActor();
    // Negative or too large indices give null instead of reading outside the table.
    if (particle < 0 || static_cast<std::size_t>(particle) >= table.size()) return nullptr;
    return ActorAt(table[static_cast<std::size_t>(particle)]);
}

float SoftBodySolver::frameScale() const {
    const float s = transform().lossyScale().x;
    // A scale of -2 gives 2. One close to zero counts as 1, which keeps the division in
    // ToSolverPoint finite.
    return std::fabs(s) > 1e-6f ? std::fabs(s) : 1.0f;
}

glm::vec3 SoftBodySolver::ToSolverPoint(const glm::vec3& world) const {
    // Undoes ToWorldPoint in reverse order: move, turn, scale. With the object unturned at x = 10
    // and scale 2, world x = 14 becomes 2, and ToWorldPoint gives 10 + 2 * 2 = 14 again.
    return glm::inverse(transform().rotation()) * (world - transform().position()) / frameScale();
}

glm::vec3 SoftBodySolver::ToWorldPoint(const glm::vec3& local) const {
    return transform().position() + transform().rotation() * (local * frameScale());
}

glm::quat SoftBodySolver::ToSolverRotation(const glm::quat& world) const {
    return glm::inverse(transform().rotation()) * world;
}

glm::quat SoftBodySolver::ToWorldRotation(const glm::quat& local) const { return transform().rotation() * local; }

}  // namespace jw::softbody

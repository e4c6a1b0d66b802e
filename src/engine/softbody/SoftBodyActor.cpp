/*
 * Carries a body between its scene object and the particle solver. Enter adds the blueprint's
 * particles at the object's pose and Leave takes them out; _solver and _actor, set by the one and
 * cleared by the other, tell where the particles are. Around each particle step, BeforeStep passes
 * outside moves of the transform on to the particles and AfterStep writes the simulated pose back.
 * Both rely on the _written fields to tell the body's own motion from somebody else's.
 */
#include "engine/softbody/SoftBodyActor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/softbody/SoftBodySolver.h"

namespace jw::softbody {

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps) { return glm::length(a - b) <= eps; }
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so an eps of 1e-7 lets roughly 0.001 rad pass as
// equal.
bool Near(const glm::quat& a, const glm::quat& b, float eps) { return std::fabs(glm::dot(a, b)) >= 1.0f - eps; }

}  // namespace

void SoftBodyActor::Reflect(FieldVisitor& v) {
    v.Field("_blueprint", _blueprint);
    v.Field("_stiffness", _stiffness);
    v.Field("_damping", _damping);
    v.Field("_friction", _friction);
    v.Field("_localFrequency", _localFrequency);
    v.Field("_recoveryDamping", _recoveryDamping);
    v.Field("_kinematic", _kinematic);
}

// Read only when the body enters a solver, so a field changed later takes effect at the next
// Enter.
ActorSettings SoftBodyActor::Settings() const {
    ActorSettings s;
    s.stiffness = _stiffness;
    s.damping = _damping;
    s.friction = _friction;
    s.localFrequency = _localFrequency;
    s.recoveryDamping = _recoveryDamping;
    s.kinematic = _kinematic;
    const ObjectId id = Id();
    // SoftBodySolver::ActorAt unpacks this in the same order to find the component again: slot 3
    // with generation 2 becomes 0x300000002. Change both together.
    s.userData = (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
    return s;
}

void SoftBodyActor::SetBlueprint(std::shared_ptr<const ParticleBlueprint> blueprint) {
    // The name is copied first because the next statement moves the pointer away.
    const std::string name = blueprint ? blueprint->name : std::string();
    _blueprint = AssetRef<ParticleBlueprint>(name, std::const_pointer_cast<ParticleBlueprint>(std::move(blueprint)));
    if (isActiveAndEnabled()) {
        // Leave has to come first: Enter returns at once while the old particles are still in the
        // solver.
        Leave();
        Enter();
    }
}

bool SoftBodyActor::inSolver() const {
    const SoftBodySolver* s = _solver.Get();
    return s && s->solver().Contains(_actor);
}

void SoftBodyActor::OnEnable() { Enter(); }
void SoftBodyActor::OnDisable() { Leave(); }

void SoftBodyActor::Enter() {
    // Entering twice would leave a copy of the particles behind when the body next leaves.
    if (inSolver()) return;
    SoftBodySolver* s = gameObject().GetComponentInParent<SoftBodySolver>();
    if (!s) s = scene().FindObjectOfType<SoftBodySolver>();
    // A body that finds no solver stays out with _solver null, which is what
    // SoftBodySolver::OnEnable looks for when it gathers bodies enabled before it.
    if (!s || !_blueprint) return;
    _solver = s;
    // Where the object stands, in the solver frame; the blueprint takes the object's scale
    // relative to the solver's.
    const Transform& t = transform();
    // An object of scale 2 under a solver of scale 4 gets 0.5. The absolute value below turns a
    // mirrored axis into a plain size.
    const glm::vec3 scale = t.lossyScale() / s->frameScale();
    _scale = glm::abs(scale);
    _actor = s->solver().AddActor(
        *_blueprint.Get(), Pose{s->ToSolverPoint(t.position()), s->ToSolverRotation(t.rotation()), _scale}, Settings());
    // With the entry pose on record, the first BeforeStep does not mistake the placement for a
    // move.
    _writtenPosition = t.position();
    _writtenRotation = t.rotation();
    _writtenScale = t.lossyScale();
    s->Attach(*this);
}

void SoftBodyActor::Leave() {
    SoftBodySolver* s = _solver.Get();
    if (s) {
        // The id is handed over by value, so the queued removal still knows its particles after
        // _actor is cleared below.
        if (s->dispatching()) s->DeferRemoval(_actor);
        else s->solver().RemoveActor(_actor);
        s->Detach(*this);
    }
    _actor = ActorId{};
    _solver = nullptr;
}

ParticleRange SoftBodyActor::particles() const {
    const SoftBodySolver* s = _solver.Get();
    return s ? s->solver().ActorParticles(_actor) : ParticleRange{};
}

std::vector<int> SoftBodyActor::solverIndices() const {
    const ParticleRange r = particles();
    std::vector<int> out(r.count);
    for (std::uint32_t i = 0; i < r.count; ++i) out[i] = static_cast<int>(r.first + i);
    return out;
}

const ActorState* SoftBodyActor::state() const {
    const SoftBodySolver* s = _solver.Get();
    return s ? s->solver().ActorStateOf(_actor) : nullptr;
}

// Out-of-range indices throw, so a wrong index from game code is caught at its source.
float* SoftBodyActor::ParticleArray(std::span<glm::vec4> data, std::size_t i) const {
    const ParticleRange r = particles();
    // An empty range has a count of 0, so even index 0 throws.
    if (i >= r.count)
        throw std::out_of_range("particle " + std::to_string(i) + " of a body of " + std::to_string(r.count));
    // In a range starting at 10, particle 2 is data[12]. Callers read x, y, z and w through the
    // returned pointer as p[0] to p[3].
    return &data[r.first + i].x;
}

glm::vec4 SoftBodyActor::ParticleVelocity(std::size_t i) const {
    // The cast is needed because ParticleArray takes a writable span; nothing is written here.
    auto& s = const_cast<SoftBodySolver&>(*_solver);
    const float* p = ParticleArray(s.solver().velocities(), i);
    return {p[0], p[1], p[2], p[3]};
}

void SoftBodyActor::SetParticleVelocity(std::size_t i, const glm::vec4& v) {
    float* p = ParticleArray(_solver->solver().velocities(), i);
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
    p[3] = v.w;
}

glm::vec4 SoftBodyActor::ParticleAngularVelocity(std::size_t i) const {
    auto& s = const_cast<SoftBodySolver&>(*_solver);
    const float* p = ParticleArray(s.solver().angularVelocities(), i);
    return {p[0], p[1], p[2], p[3]};
}

void SoftBodyActor::SetParticleAngularVelocity(std::size_t i, const glm::vec4& w) {
    float* p = ParticleArray(_solver->solver().angularVelocities(), i);
    p[0] = w.x;
    p[1] = w.y;
    p[2] = w.z;
    p[3] = w.w;
}

void SoftBodyActor::SetParticleExternalForce(std::size_t i, const glm::vec4& f) {
    float* p = ParticleArray(_solver->solver().externalForces(), i);
    p[0] = f.x;
    p[1] = f.y;
    p[2] = f.z;
    p[3] = f.w;
}

void SoftBodyActor::AddForce(const glm::vec3& force) {
    // A body without a solver ignores the force, so callers need not check first.
    if (SoftBodySolver* s = _solver.Get()) s->solver().AddActorForce(_actor, force);
}

void SoftBodyActor::BeforeStep() {
    SoftBodySolver* s = _solver.Get();
    if (!s) return;
    const Transform& t = transform();
    // All three must match for the particles to be left alone. The values are in world space, so a
    // moved parent counts as a move as well.
    if (Near(t.position(), _writtenPosition, 1e-5f) && Near(t.rotation(), _writtenRotation, 1e-7f) &&
        Near(t.lossyScale(), _writtenScale, 1e-6f)) {
        return;
    }
    // Moved by someone else since the last step: the particles go along, shape and all.
    _scale = glm::abs(t.lossyScale() / s->frameScale());
    s->solver().SetActorPose(_actor, Pose{s->ToSolverPoint(t.position()), s->ToSolverRotation(t.rotation()), _scale});
    _writtenPosition = t.position();
    _writtenRotation = t.rotation();
    _writtenScale = t.lossyScale();
}

void SoftBodyActor::AfterStep() {
    SoftBodySolver* s = _solver.Get();
    const ActorState* st = state();
    if (!s || !st) return;
    Transform& t = transform();
    // Only position and rotation follow the particles; scale stays in the hands of whoever sets it
    // on the object.
    t.SetPositionAndRotation(s->ToWorldPoint(st->origin), s->ToWorldRotation(st->rotation));
    // Read back from the transform instead of keeping the computed values, so BeforeStep compares
    // against what the transform itself reports.
    _writtenPosition = t.position();
    _writtenRotation = t.rotation();
    _writtenScale = t.lossyScale();
}

}  // namespace jw::softbody

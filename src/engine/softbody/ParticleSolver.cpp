#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"

namespace jw::softbody {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Largest departure of a cluster's goal from a pure rotation (Frobenius norm of the difference):
// 0.5 allows squashing one axis to about 65 % while the others bulge.
constexpr float kMaxDeformation = 0.5f;
constexpr float kInvLog4 = 0.72134752f;
// Extra reach of the kept pair list, in particle radii.
constexpr float kSkin = 1.2f;

inline glm::vec3 V3(const glm::vec4& v) { return glm::vec3(v.x, v.y, v.z); }
inline glm::vec4 V4(const glm::vec3& v) { return glm::vec4(v.x, v.y, v.z, 0.0f); }

// x * 0 is 0 for every finite x and NaN for infinities and NaN.
inline bool Finite(const glm::vec4& v) { return (v.x * 0.0f == 0.0f) && (v.y * 0.0f == 0.0f) && (v.z * 0.0f == 0.0f); }
inline bool Finite(const glm::vec3& v) { return (v.x * 0.0f == 0.0f) && (v.y * 0.0f == 0.0f) && (v.z * 0.0f == 0.0f); }
inline bool Finite(float v) { return v * 0.0f == 0.0f; }
inline bool Finite(const glm::quat& q) { return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z); }

inline float Clamp01(float v) { return Finite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Wobble frequency of a body, in rad/s.
inline float WobbleOmega(const ActorSettings& s) { return kTwoPi * std::pow(100.0f, Clamp01(s.stiffness)); }

inline float SpringAlpha(float omega, float h) {
    const float wh = omega * h;
    return wh * wh / (1.0f + wh * wh);
}

// Shape matching as an implicit spring: blending a fraction (omega h)^2 / (1 + (omega h)^2) of
// the way to the goal each substep gives the same wobble whatever the substep length. The goal
// keeps a share beta of the cluster's current linear deformation, so dents spring back at the
// local frequency while squash, stretch and shear spring back at the (lower) wobble frequency:
// per substep they see (1 - beta) * alpha.
inline void ShapeWeights(const ActorSettings& s, float h, int iterations, float& alpha, float& beta) {
    const float local = SpringAlpha(kTwoPi * (Finite(s.localFrequency) ? std::max(std::fabs(s.localFrequency), 1.0f) : 40.0f), h);
    // A wobble faster than the local frequency is not softer than the body itself: it is rigid.
    const float wobble = std::min(SpringAlpha(WobbleOmega(s), h), local);
    beta = 1.0f - wobble / local;
    alpha = iterations <= 1 ? local : 1.0f - std::pow(1.0f - local, 1.0f / static_cast<float>(iterations));
}

inline glm::vec3 SafeScale(glm::vec3 s) {
    for (int i = 0; i < 3; ++i) s[i] = Finite(s[i]) ? std::max(std::fabs(s[i]), 1e-4f) : 1.0f;
    return s;
}

inline glm::quat SafeRotation(glm::quat q) {
    if (!Finite(q)) return glm::quat(1, 0, 0, 0);
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : glm::quat(1, 0, 0, 0);
}

inline glm::vec3 SafeVec(glm::vec3 v) { return Finite(v) ? v : glm::vec3(0.0f); }

inline glm::vec3 ClampLength(glm::vec3 v, float limit) {
    const float len2 = glm::dot(v, v);
    if (len2 > limit * limit) return v * (limit / std::sqrt(len2));
    return v;
}

inline glm::mat3 Outer(glm::vec3 a, glm::vec3 b) { return glm::mat3(a * b.x, a * b.y, a * b.z); }

// Inverse of a cluster's rest moment; flat or tiny clusters are thickened by the particles' own
// size first so the inverse exists.
inline glm::mat3 InverseMoment(glm::mat3 moment, float thickness) {
    moment += glm::mat3(1.0f) * thickness;
    const glm::mat3 inv = glm::inverse(moment);
    const bool ok = (inv[0].x * 0.0f == 0.0f) && (inv[1].y * 0.0f == 0.0f) && (inv[2].z * 0.0f == 0.0f);
    return ok ? inv : glm::mat3(0.0f);
}

void Bounds(const glm::vec3& lo, const glm::vec3& hi, glm::vec3 pos, glm::quat rot, glm::vec3& outMin, glm::vec3& outMax) {
    const glm::mat3 r = glm::mat3_cast(rot);
    const glm::vec3 c = pos + r * ((lo + hi) * 0.5f);
    const glm::vec3 h = (hi - lo) * 0.5f;
    const glm::vec3 e(std::fabs(r[0][0]) * h.x + std::fabs(r[1][0]) * h.y + std::fabs(r[2][0]) * h.z,
                      std::fabs(r[0][1]) * h.x + std::fabs(r[1][1]) * h.y + std::fabs(r[2][1]) * h.z,
                      std::fabs(r[0][2]) * h.x + std::fabs(r[1][2]) * h.y + std::fabs(r[2][2]) * h.z);
    outMin = c - e;
    outMax = c + e;
}

inline bool Overlap(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace

ParticleSolver::ParticleSolver(const SolverSettings& settings) { SetSettings(settings); }

void ParticleSolver::SetSettings(const SolverSettings& settings) {
    SolverSettings s = settings;
    s.substeps = std::clamp(s.substeps, 1, 64);
    s.maxSubsteps = std::clamp(s.maxSubsteps, s.substeps, 64);
    s.iterations = std::clamp(s.iterations, 1, 32);
    auto positive = [](float v, float fallback) { return Finite(v) && v > 0.0f ? v : fallback; };
    auto nonNegative = [](float v) { return Finite(v) && v > 0.0f ? v : 0.0f; };
    s.maxSpeed = positive(s.maxSpeed, 40.0f);
    s.maxAngularSpeed = positive(s.maxAngularSpeed, 30.0f);
    s.sleepThreshold = nonNegative(s.sleepThreshold);
    s.contactReportMargin = nonNegative(s.contactReportMargin);
    s.collisionMargin = nonNegative(s.collisionMargin);
    s.airDamping = nonNegative(s.airDamping);
    s.maxDepenetrationSpeed = positive(s.maxDepenetrationSpeed, 2.0f);
    _settings = s;
}

void ParticleSolver::SetGravity(glm::vec3 worldGravity, glm::quat frameRotation) {
    _gravity = glm::conjugate(SafeRotation(frameRotation)) * SafeVec(worldGravity);
}

// --- actors ----------------------------------------------------------------------------------

ParticleSolver::Actor* ParticleSolver::Find(ActorId id) {
    if (id.slot >= _actors.size()) return nullptr;
    Actor& a = _actors[id.slot];
    return a.alive && a.generation == id.generation ? &a : nullptr;
}

const ParticleSolver::Actor* ParticleSolver::Find(ActorId id) const {
    return const_cast<ParticleSolver*>(this)->Find(id);
}

bool ParticleSolver::Contains(ActorId id) const { return Find(id) != nullptr; }

std::int32_t ParticleSolver::ActorIndex(ActorId id) const {
    return Find(id) ? static_cast<std::int32_t>(id.slot) : -1;
}

ParticleRange ParticleSolver::ActorParticles(ActorId id) const {
    const Actor* a = Find(id);
    return a ? a->particles : ParticleRange{};
}

const ActorState* ParticleSolver::ActorStateOf(ActorId id) const {
    const Actor* a = Find(id);
    return a ? &a->state : nullptr;
}

std::uint64_t ParticleSolver::ActorUserData(std::int32_t actorIndex) const {
    if (actorIndex < 0 || static_cast<std::size_t>(actorIndex) >= _actorUserData.size()) return 0;
    return _actorUserData[static_cast<std::size_t>(actorIndex)];
}

ActorId ParticleSolver::AddActor(const ParticleBlueprint& blueprint, const Pose& pose, const ActorSettings& settings) {
    std::uint32_t slot;
    if (!_freeActors.empty()) {
        slot = _freeActors.back();
        _freeActors.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_actors.size());
        _actors.emplace_back();
        _actorUserData.push_back(0);
    }
    Actor& a = _actors[slot];
    a.alive = true;
    a.settings = settings;
    a.scale = SafeScale(pose.scale);
    const glm::vec3 position = SafeVec(pose.position);
    const glm::quat rotation = SafeRotation(pose.rotation);

    const std::uint32_t first = static_cast<std::uint32_t>(_pos.size());
    const std::uint32_t n = static_cast<std::uint32_t>(blueprint.restPositions.size());
    a.particles = {first, n};
    const float uniformScale = (a.scale.x + a.scale.y + a.scale.z) / 3.0f;
    const float radius = std::max((Finite(blueprint.particleRadius) ? std::fabs(blueprint.particleRadius) : 0.05f) * uniformScale, 1e-4f);
    const float mass = Finite(blueprint.particleMass) && blueprint.particleMass > 0.0f ? blueprint.particleMass : 0.01f;

    std::vector<glm::vec3> local(n);
    glm::vec3 centre(0.0f);
    for (std::uint32_t i = 0; i < n; ++i) {
        local[i] = SafeVec(blueprint.restPositions[i]) * a.scale;
        centre += local[i];
    }
    if (n > 0) centre /= static_cast<float>(n);
    a.centreInBody = centre;
    a.totalMass = mass * static_cast<float>(n);

    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 r = local[i] - centre;
        const glm::vec3 x = position + rotation * local[i];
        _pos.push_back(V4(x));
        _prev.push_back(V4(x));
        _vel.emplace_back(0.0f);
        _angVel.emplace_back(0.0f);
        _force.emplace_back(0.0f);
        _rest.emplace_back(r, mass);
        _goal.emplace_back(0.0f);
        _invMass.push_back(settings.kinematic ? 0.0f : 1.0f / mass);
        _radius.push_back(radius);
        _friction.push_back(Clamp01(settings.friction));
        _clusterShare.push_back(0.0f);
        _particleActor.push_back(static_cast<std::int32_t>(slot));
    }
    // Clusters keep their blueprint order; indices outside the blueprint are dropped.
    a.clusterFirst = static_cast<std::uint32_t>(_clusters.size());
    std::vector<std::uint32_t> members;
    auto addCluster = [&](const std::vector<std::uint32_t>& indices) {
        members.clear();
        for (std::uint32_t idx : indices) {
            if (idx < n) members.push_back(idx);
        }
        if (members.empty()) return;
        glm::vec3 c(0.0f);
        for (std::uint32_t idx : members) c += local[idx];
        c /= static_cast<float>(members.size());
        Cluster cl{static_cast<std::uint32_t>(_clusterParticle.size()), static_cast<std::uint32_t>(members.size()),
                   1.0f / (mass * static_cast<float>(members.size())), glm::quat(1, 0, 0, 0), glm::mat3(0.0f)};
        glm::mat3 moment(0.0f);
        for (std::uint32_t idx : members) {
            _clusterParticle.push_back(first + idx);
            _clusterRest.emplace_back(local[idx] - c, mass);
            _clusterShare[first + idx] += 1.0f;
            moment += mass * Outer(local[idx] - c, local[idx] - c);
        }
        cl.invRestMoment = InverseMoment(moment, mass * radius * radius * 0.4f * static_cast<float>(members.size()));
        _clusters.push_back(cl);
    };
    for (const ShapeCluster& c : blueprint.clusters) addCluster(c.particles);
    if (_clusters.size() == a.clusterFirst && n > 0) {
        std::vector<std::uint32_t> all(n);
        for (std::uint32_t i = 0; i < n; ++i) all[i] = i;
        addCluster(all);
    }
    a.clusterCount = static_cast<std::uint32_t>(_clusters.size()) - a.clusterFirst;
    // Clusters start turned like the body, so the first substep does not have to find it.
    for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) _clusters[c].rotation = rotation;
    for (std::uint32_t i = first; i < first + n; ++i) _clusterShare[i] = _clusterShare[i] > 0.0f ? 1.0f / _clusterShare[i] : 0.0f;

    a.state = ActorState{};
    a.state.rotation = rotation;
    a.state.origin = position;
    a.state.centre = position + rotation * centre;
    a.lastSpin = glm::vec3(0.0f);
    a.kinematicFrom = a.kinematicTo = Pose{position, rotation, a.scale};
    FitActor(a);
    _order.push_back(slot);
    _actorUserData[slot] = settings.userData;
    _listValid = false;
    RefreshDerived();
    return ActorId{slot, a.generation};
}

bool ParticleSolver::RemoveActor(ActorId id) {
    Actor* found = Find(id);
    if (!found) return false;
    Actor& a = *found;
    const std::uint32_t first = a.particles.first, count = a.particles.count;
    const std::uint32_t entryFirst = a.clusterCount ? _clusters[a.clusterFirst].first : 0;
    std::uint32_t entryCount = 0;
    for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) entryCount += _clusters[c].count;

    auto eraseRange = [&](auto& v) { v.erase(v.begin() + first, v.begin() + first + count); };
    eraseRange(_pos); eraseRange(_prev); eraseRange(_vel); eraseRange(_angVel); eraseRange(_force);
    eraseRange(_rest); eraseRange(_goal); eraseRange(_invMass); eraseRange(_radius); eraseRange(_friction);
    eraseRange(_clusterShare); eraseRange(_particleActor);

    _clusterParticle.erase(_clusterParticle.begin() + entryFirst, _clusterParticle.begin() + entryFirst + entryCount);
    _clusterRest.erase(_clusterRest.begin() + entryFirst, _clusterRest.begin() + entryFirst + entryCount);
    _clusters.erase(_clusters.begin() + a.clusterFirst, _clusters.begin() + a.clusterFirst + a.clusterCount);
    // Everything stored after the removed body belongs to later bodies and moves down.
    for (std::size_t e = entryFirst; e < _clusterParticle.size(); ++e) _clusterParticle[e] -= count;
    for (std::size_t c = a.clusterFirst; c < _clusters.size(); ++c) _clusters[c].first -= entryCount;
    for (std::uint32_t s : _order) {
        Actor& o = _actors[s];
        if (o.particles.first > first) {
            o.particles.first -= count;
            o.clusterFirst -= a.clusterCount;
        }
    }
    _order.erase(std::find(_order.begin(), _order.end(), id.slot));

    // The last report stays usable: contacts of the removed particles go, the others are renumbered.
    std::size_t kept = 0;
    for (ParticleContact c : _contacts) {
        const auto inside = [&](std::int32_t p) { return p >= static_cast<std::int32_t>(first) && p < static_cast<std::int32_t>(first + count); };
        if (inside(c.bodyA) || inside(c.bodyB)) continue;
        if (c.bodyA >= static_cast<std::int32_t>(first + count)) c.bodyA -= static_cast<std::int32_t>(count);
        if (c.bodyB >= static_cast<std::int32_t>(first + count)) c.bodyB -= static_cast<std::int32_t>(count);
        _contacts[kept++] = c;
    }
    _contacts.resize(kept);
    _pairs.clear();
    _colliderContacts.clear();
    _listValid = false;

    a.alive = false;
    if (++a.generation == 0) a.generation = 1;
    _actorUserData[id.slot] = 0;
    _freeActors.push_back(id.slot);
    RefreshDerived();
    return true;
}

void ParticleSolver::SetActorSettings(ActorId id, const ActorSettings& settings) {
    Actor* a = Find(id);
    if (!a) return;
    const bool wasKinematic = a->settings.kinematic;
    a->settings = settings;
    _actorUserData[id.slot] = settings.userData;
    const float mass = a->particles.count ? _rest[a->particles.first].w : 0.01f;
    for (std::uint32_t i = a->particles.first; i < a->particles.first + a->particles.count; ++i) {
        _friction[i] = Clamp01(settings.friction);
        _invMass[i] = settings.kinematic ? 0.0f : 1.0f / mass;
    }
    if (settings.kinematic && !wasKinematic) {
        a->kinematicFrom = a->kinematicTo = Pose{a->state.origin, a->state.rotation, a->scale};
    }
}

void ParticleSolver::SetActorPose(ActorId id, const Pose& pose) {
    Actor* found = Find(id);
    if (!found) return;
    Actor& a = *found;
    const glm::vec3 newScale = SafeScale(pose.scale);
    const glm::vec3 ratio = newScale / a.scale;
    const glm::vec3 position = SafeVec(pose.position);
    const glm::quat rotation = SafeRotation(pose.rotation);
    const ParticleRange r = a.particles;

    if (ratio != glm::vec3(1.0f)) {
        // A new scale scales the rest shape in the body frame; the particles grow with it.
        const float uniform = (ratio.x + ratio.y + ratio.z) / 3.0f;
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
            _rest[i] = glm::vec4(V3(_rest[i]) * ratio, _rest[i].w);
            _radius[i] *= uniform;
        }
        for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) {
            const Cluster& cl = _clusters[c];
            for (std::uint32_t e = cl.first; e < cl.first + cl.count; ++e) {
                _clusterRest[e] = glm::vec4(V3(_clusterRest[e]) * ratio, _clusterRest[e].w);
            }
        }
        a.centreInBody *= ratio;
        a.scale = newScale;
        RefreshDerived();
    }

    if (a.settings.kinematic) {
        a.kinematicTo = Pose{position, rotation, newScale};
        return;
    }
    // Carry the particles rigidly from the fitted pose to the new one, scaled in the body frame.
    const glm::quat inv = glm::conjugate(a.state.rotation);
    const glm::quat turn = rotation * inv;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        const glm::vec3 body = (inv * (V3(_pos[i]) - a.state.origin)) * ratio;
        const glm::vec3 bodyPrev = (inv * (V3(_prev[i]) - a.state.origin)) * ratio;
        _pos[i] = V4(position + rotation * body);
        _prev[i] = V4(position + rotation * bodyPrev);
        _vel[i] = V4(turn * V3(_vel[i]));
    }
    for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) {
        _clusters[c].rotation = glm::normalize(turn * _clusters[c].rotation);
    }
    a.state.rotation = rotation;
    FitActor(a);
    _listValid = false;
}

void ParticleSolver::AddActorForce(ActorId id, glm::vec3 force) {
    Actor* a = Find(id);
    if (!a || a->totalMass <= 0.0f || !Finite(force)) return;
    for (std::uint32_t i = a->particles.first; i < a->particles.first + a->particles.count; ++i) {
        _force[i] += V4(force * (_rest[i].w / a->totalMass));
    }
}

void ParticleSolver::SetActorVelocity(ActorId id, glm::vec3 velocity) {
    Actor* a = Find(id);
    if (!a || !Finite(velocity)) return;
    for (std::uint32_t i = a->particles.first; i < a->particles.first + a->particles.count; ++i) _vel[i] = V4(velocity);
    a->state.linearVelocity = velocity;
}

void ParticleSolver::RefreshDerived() {
    const std::size_t n = _pos.size();
    if (_simplexStart.size() != n) {
        _simplexStart.resize(n);
        _simplexCount.assign(n, 1);
        _simplices.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            _simplexStart[i] = static_cast<std::int32_t>(i);
            _simplices[i] = static_cast<std::int32_t>(i);
        }
    }
    _maxRadius = 0.0f;
    _minRadius = n ? 1e30f : 0.0f;
    for (float r : _radius) {
        _maxRadius = std::max(_maxRadius, r);
        _minRadius = std::min(_minRadius, r);
    }
}

// --- colliders -------------------------------------------------------------------------------

ParticleSolver::Collider* ParticleSolver::Find(ColliderId id) {
    if (id.slot >= _colliders.size()) return nullptr;
    Collider& c = _colliders[id.slot];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const ParticleSolver::Collider* ParticleSolver::Find(ColliderId id) const {
    return const_cast<ParticleSolver*>(this)->Find(id);
}

ColliderId ParticleSolver::AddCollider(const ColliderShape& shape, glm::vec3 position, glm::quat rotation,
                                       const ColliderSettings& settings) {
    std::uint32_t slot;
    if (!_freeColliders.empty()) {
        slot = _freeColliders.back();
        _freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_colliders.size());
        _colliders.emplace_back();
    }
    Collider& c = _colliders[slot];
    c.alive = true;
    c.shape = shape;
    c.settings = settings;
    c.fromPos = c.toPos = SafeVec(position);
    c.fromRot = c.toRot = SafeRotation(rotation);
    c.impulse = {};
    return ColliderId{slot, c.generation};
}

bool ParticleSolver::RemoveCollider(ColliderId id) {
    Collider* c = Find(id);
    if (!c) return false;
    c->alive = false;
    c->shape = ColliderShape{};
    if (++c->generation == 0) c->generation = 1;
    _freeColliders.push_back(id.slot);
    _colliderContacts.clear();
    return true;
}

void ParticleSolver::SetColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation, bool teleport) {
    Collider* c = Find(id);
    if (!c) return;
    c->toPos = SafeVec(position);
    c->toRot = SafeRotation(rotation);
    // Take the short way round, or the sweep turns the collider through the long arc.
    if (glm::dot(c->fromRot, c->toRot) < 0.0f) c->toRot = -c->toRot;
    if (teleport) {
        c->fromPos = c->toPos;
        c->fromRot = c->toRot;
    }
}

void ParticleSolver::SetColliderShape(ColliderId id, const ColliderShape& shape) {
    if (Collider* c = Find(id)) c->shape = shape;
}

void ParticleSolver::SetColliderSettings(ColliderId id, const ColliderSettings& settings) {
    if (Collider* c = Find(id)) c->settings = settings;
}

ColliderImpulse ParticleSolver::ColliderImpulseOf(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->impulse : ColliderImpulse{};
}

std::size_t ParticleSolver::colliderCount() const {
    return static_cast<std::size_t>(std::count_if(_colliders.begin(), _colliders.end(), [](const Collider& c) { return c.alive; }));
}

// --- stepping --------------------------------------------------------------------------------

void ParticleSolver::Step(float dt) {
    if (!Finite(dt) || dt <= 0.0f) return;
    dt = std::min(dt, 0.25f);
    BeginStep(dt);
    const int n = ChooseSubsteps(dt);
    _lastSubsteps = n;
    const float h = dt / static_cast<float>(n);
    // Held particles must still start to fall: never hold above half of what gravity adds in a step.
    const float holdSpeed = std::min(_settings.sleepThreshold, 0.5f * glm::length(_gravity) * dt);
    _stepStart.assign(_pos.begin(), _pos.end());
    for (std::uint32_t s : _order) {
        Actor& a = _actors[s];
        ShapeWeights(a.settings, h, _settings.iterations, a.shapeAlpha, a.shapeBeta);
    }
    const float pairMargin = std::max(_settings.collisionMargin, _settings.contactReportMargin);

    // Velocities are settled at a step boundary: the list must also cover this step's travel.
    if (_listValid && ListDrift() + _lastMaxSpeed * dt > 0.5f * kSkin * _maxRadius) _listValid = false;
    for (int sub = 0; sub < n; ++sub) {
        const float t0 = static_cast<float>(sub) / static_cast<float>(n);
        const float t1 = static_cast<float>(sub + 1) / static_cast<float>(n);
        // The pair list holds every pair within reach plus a skin, as the particles were when it
        // was built, taken from where the substep starts (where the last one settled them)
        // with the reach grown by how far the fastest particle travels in a substep. It is kept
        // while every particle stays within half the skin of where it was; a resting pile keeps
        // its list for as long as it rests.
        const float skin = kSkin * _maxRadius;
        Predict(h, t0, t1);
        bool built = false;
        if (!_listValid) {
            FindParticlePairs(pairMargin + skin);
            _listValid = true;
            built = true;
        }
        FindColliderContacts();
        for (int it = 0; it < _settings.iterations; ++it) {
            ProjectShapes();
            SolveParticleContacts(h);
            SolveColliderContacts(h);
        }
        UpdateVelocities(h);
        // Drift is judged from where the substeps leave the particles: how hard shape and
        // contacts push a loaded particle to and fro inside a substep does not matter, only
        // where it ends up.
        if (built) _listPos.assign(_pos.begin(), _pos.end());
        else if (ListDrift() > 0.5f * skin) _listValid = false;
    }
    SettleParticles(dt, holdSpeed);
    EndStep(dt);
}

void ParticleSolver::BeginStep(float dt) {
    for (Collider& c : _colliders) c.impulse = {};
    float maxSpeed2 = 0.0f;
    const float maxAng = _settings.maxAngularSpeed;
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        if (a.particles.count == 0) continue;
        if (a.settings.kinematic) {
            for (std::uint32_t i = begin; i < end; ++i) _force[i] = glm::vec4(0.0f);
            continue;
        }
        // Guard against whatever the game wrote since the last step, then apply forces.
        const glm::vec3 anchor = Finite(_pos[begin]) ? V3(_pos[begin]) : a.state.centre;
        glm::vec3 sumMX(0.0f), sumSpin(0.0f);
        for (std::uint32_t i = begin; i < end; ++i) {
            if (!Finite(_pos[i])) _pos[i] = Finite(_prev[i]) ? _prev[i] : V4(a.state.centre);
            if (!Finite(_vel[i])) _vel[i] = glm::vec4(0.0f);
            if (!Finite(_angVel[i])) _angVel[i] = V4(a.lastSpin);
            if (!Finite(_force[i])) _force[i] = glm::vec4(0.0f);
            _vel[i] += _force[i] * (_invMass[i] * dt);
            _force[i] = glm::vec4(0.0f);
            sumMX += _rest[i].w * (V3(_pos[i]) - anchor);
            sumSpin += V3(_angVel[i]);
        }
        // A change of the particles' angular velocity turns the whole body: the mean change is
        // added as a rigid spin about the centre of mass, limited to the largest allowed spin.
        const glm::vec3 wanted = sumSpin / static_cast<float>(a.particles.count);
        glm::vec3 delta = ClampLength(wanted, maxAng) - a.lastSpin;
        if (Finite(delta) && glm::dot(delta, delta) > 1e-12f) {
            const glm::vec3 centre = anchor + sumMX / a.totalMass;
            for (std::uint32_t i = begin; i < end; ++i) _vel[i] += V4(glm::cross(delta, V3(_pos[i]) - centre));
            a.lastSpin += delta;
        }
        for (std::uint32_t i = begin; i < end; ++i) maxSpeed2 = std::max(maxSpeed2, glm::dot(_vel[i], _vel[i]));
    }
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        if (a.settings.kinematic) a.kinematicFrom = Pose{a.state.origin, a.state.rotation, a.scale};
    }
    _lastMaxSpeed = std::max(_lastMaxSpeed, std::sqrt(maxSpeed2));
}

int ParticleSolver::ChooseSubsteps(float dt) const {
    int n = _settings.substeps;
    if (_minRadius > 0.0f) {
        const float travel = std::min(_lastMaxSpeed, _settings.maxSpeed) * dt;
        const float need = std::ceil(travel / _minRadius);
        if (need > static_cast<float>(n)) n = static_cast<int>(std::min(need, static_cast<float>(_settings.maxSubsteps)));
    }
    return std::clamp(n, _settings.substeps, _settings.maxSubsteps);
}

void ParticleSolver::Predict(float h, float t0, float t1) {
    const glm::vec4 dv = V4(_gravity * h);
    const float keep = _settings.airDamping > 0.0f ? std::max(0.0f, 1.0f - _settings.airDamping * h) : 1.0f;
    const float vmax = _settings.maxSpeed, vmax2 = vmax * vmax;
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        glm::vec4 lo(1e30f), hi(-1e30f);
        if (a.settings.kinematic) {
            const glm::vec3 p = glm::mix(a.kinematicFrom.position, a.kinematicTo.position, t1);
            const glm::quat q = glm::slerp(a.kinematicFrom.rotation, a.kinematicTo.rotation, t1);
            const glm::mat3 r = glm::mat3_cast(q);
            const float invH = 1.0f / h;
            for (std::uint32_t i = begin; i < end; ++i) {
                _prev[i] = _pos[i];
                _pos[i] = V4(p + r * (a.centreInBody + V3(_rest[i])));
                _vel[i] = (_pos[i] - _prev[i]) * invH;
                lo = glm::min(lo, glm::min(_pos[i], _prev[i]));
                hi = glm::max(hi, glm::max(_pos[i], _prev[i]));
            }
        } else {
            for (std::uint32_t i = begin; i < end; ++i) {
                glm::vec4 v = (_vel[i] + dv) * keep;
                const float s2 = v.x * v.x + v.y * v.y + v.z * v.z;
                if (s2 > vmax2) v *= vmax / std::sqrt(s2);
                _vel[i] = v;
                const glm::vec4 p = _pos[i];
                const glm::vec4 q = p + v * h;
                _prev[i] = p;
                _pos[i] = q;
                lo = glm::min(lo, glm::min(p, q));
                hi = glm::max(hi, glm::max(p, q));
            }
        }
        const float r = a.particles.count ? _radius[begin] : 0.0f;
        a.boxMin = V3(lo) - glm::vec3(r);
        a.boxMax = V3(hi) + glm::vec3(r);
    }
    const float reach = _maxRadius + _settings.collisionMargin;
    for (Collider& c : _colliders) {
        if (!c.alive) continue;
        c.startPos = glm::mix(c.fromPos, c.toPos, t0);
        c.endPos = glm::mix(c.fromPos, c.toPos, t1);
        c.startRot = glm::slerp(c.fromRot, c.toRot, t0);
        c.endRot = glm::slerp(c.fromRot, c.toRot, t1);
        glm::vec3 aMin, aMax, bMin, bMax;
        Bounds(c.shape.LocalMin(), c.shape.LocalMax(), c.startPos, c.startRot, aMin, aMax);
        Bounds(c.shape.LocalMin(), c.shape.LocalMax(), c.endPos, c.endRot, bMin, bMax);
        c.boxMin = glm::min(aMin, bMin) - glm::vec3(reach);
        c.boxMax = glm::max(aMax, bMax) + glm::vec3(reach);
    }
}

float ParticleSolver::MaxSpeed() const {
    float v2 = 0.0f;
    for (const glm::vec4& v : _vel) v2 = std::max(v2, v.x * v.x + v.y * v.y + v.z * v.z);
    return std::sqrt(v2);
}

float ParticleSolver::ListDrift() const {
    float moved2 = 0.0f;
    const std::size_t n = std::min(_pos.size(), _listPos.size());
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec4 d = _pos[i] - _listPos[i];
        moved2 = std::max(moved2, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return std::sqrt(moved2);
}

void ParticleSolver::FindParticlePairs(float margin) {
    _pairs.clear();
    ++_listBuilds;
    // Bodies whose bounds (which already include the particle radius) come within the margin of
    // each other, by sweeping along x. Ties are broken by slot so the order is reproducible.
    _sweep.assign(_order.begin(), _order.end());
    std::sort(_sweep.begin(), _sweep.end(), [&](std::uint32_t a, std::uint32_t b) {
        const float ax = _actors[a].boxMin.x, bx = _actors[b].boxMin.x;
        return ax < bx || (ax == bx && a < b);
    });
    _overlaps.clear();
    for (std::size_t i = 0; i < _sweep.size(); ++i) {
        const Actor& a = _actors[_sweep[i]];
        if (a.particles.count == 0) continue;
        for (std::size_t j = i + 1; j < _sweep.size(); ++j) {
            const Actor& b = _actors[_sweep[j]];
            if (b.boxMin.x > a.boxMax.x + margin) break;
            if (b.particles.count == 0 || (a.settings.kinematic && b.settings.kinematic)) continue;
            if (a.boxMin.y > b.boxMax.y + margin || b.boxMin.y > a.boxMax.y + margin ||
                a.boxMin.z > b.boxMax.z + margin || b.boxMin.z > a.boxMax.z + margin) continue;
            _overlaps.emplace_back(_sweep[i], _sweep[j]);
            _overlaps.emplace_back(_sweep[j], _sweep[i]);
        }
    }
    if (_overlaps.empty()) return;
    std::sort(_overlaps.begin(), _overlaps.end());
    _neighbourStart.assign(_actors.size() + 1, 0);
    for (const auto& o : _overlaps) ++_neighbourStart[o.first + 1];
    for (std::size_t i = 1; i < _neighbourStart.size(); ++i) _neighbourStart[i] += _neighbourStart[i - 1];
    _neighbours.resize(_overlaps.size());
    for (std::size_t i = 0; i < _overlaps.size(); ++i) _neighbours[i] = _overlaps[i].second;

    _zonePos.clear();
    _zoneRadius.clear();
    _zoneGroup.clear();
    _zoneIndex.clear();
    for (std::uint32_t slot : _order) {
        const std::uint32_t nb = _neighbourStart[slot], ne = _neighbourStart[slot + 1];
        if (nb == ne) continue;
        const Actor& a = _actors[slot];
        for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i) {
            const glm::vec4 p = _pos[i];
            const float reach = _radius[i] + margin;
            bool inside = false;
            for (std::uint32_t n = nb; n < ne && !inside; ++n) {
                const Actor& b = _actors[_neighbours[n]];
                inside = p.x >= b.boxMin.x - reach && p.x <= b.boxMax.x + reach && p.y >= b.boxMin.y - reach &&
                         p.y <= b.boxMax.y + reach && p.z >= b.boxMin.z - reach && p.z <= b.boxMax.z + reach;
            }
            if (!inside) continue;
            _zonePos.push_back(p);
            _zoneRadius.push_back(_radius[i]);
            _zoneGroup.push_back(static_cast<std::int32_t>(slot));
            _zoneIndex.push_back(i);
        }
    }
    _hash.FindPairs(_zonePos.data(), _zoneRadius.data(), _zoneGroup.data(), _zonePos.size(), 2.0f * _maxRadius + margin,
                    margin, _pairs);
    for (ParticlePair& pr : _pairs) {
        pr.a = _zoneIndex[pr.a];
        pr.b = _zoneIndex[pr.b];
    }
}

void ParticleSolver::FindColliderContacts() {
    _colliderContacts.clear();
    const float margin = _settings.collisionMargin;
    for (std::uint32_t ci = 0; ci < _colliders.size(); ++ci) {
        const Collider& c = _colliders[ci];
        if (!c.alive) continue;
        const glm::quat invStart = glm::conjugate(c.startRot);
        const glm::mat3 endRot = glm::mat3_cast(c.endRot);
        const glm::mat3 startRot = glm::mat3_cast(c.startRot);
        for (std::uint32_t slot : _order) {
            const Actor& a = _actors[slot];
            if (a.settings.kinematic || !Overlap(a.boxMin, a.boxMax, c.boxMin, c.boxMax)) continue;
            const float friction = 0.5f * (Clamp01(a.settings.friction) + Clamp01(c.settings.friction));
            const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
            for (std::uint32_t i = begin; i < end; ++i) {
                const glm::vec3 p = V3(_prev[i]), x = V3(_pos[i]);
                const glm::vec3 lo = glm::min(p, x), hi = glm::max(p, x);
                if (!Overlap(lo, hi, c.boxMin, c.boxMax)) continue;
                // The contact plane comes from where the particle started the substep, so a fast
                // particle meets the surface it was heading for instead of the far side.
                const glm::vec3 local = invStart * (p - c.startPos);
                glm::vec3 n;
                const float d = c.shape.Distance(local, n);
                const float travel = glm::length(x - p);
                if (d - _radius[i] > travel + margin) continue;
                const glm::vec3 surface = local - n * d;
                const glm::vec3 pointEnd = c.endPos + endRot * surface;
                const glm::vec3 pointStart = c.startPos + startRot * surface;
                _colliderContacts.push_back({i, ci, endRot * n, pointEnd, pointEnd - pointStart, friction, _radius[i] - d});
            }
        }
    }
}

void ParticleSolver::ProjectShapes() {
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        if (a.settings.kinematic || a.clusterCount == 0) continue;
        const float beta = a.shapeBeta;
        for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) {
            Cluster& cl = _clusters[c];
            const std::uint32_t* idx = _clusterParticle.data() + cl.first;
            const glm::vec4* rest = _clusterRest.data() + cl.first;
            // Moments about the first member keep the sums small wherever the body is.
            const glm::vec3 anchor = V3(_pos[idx[0]]);
            glm::vec3 sum(0.0f), a0(0.0f), a1(0.0f), a2(0.0f);
            for (std::uint32_t e = 0; e < cl.count; ++e) {
                const glm::vec3 x = (V3(_pos[idx[e]]) - anchor) * rest[e].w;
                sum += x;
                a0 += x * rest[e].x;
                a1 += x * rest[e].y;
                a2 += x * rest[e].z;
            }
            const glm::vec3 centre = anchor + sum * cl.invTotalMass;
            const glm::mat3 moment(a0, a1, a2);
            // Warm-started, so usually one or two rounds; a lagging fit would slow every spin.
            ExtractRotation(moment, cl.rotation, 6);
            glm::mat3 r = glm::mat3_cast(cl.rotation);
            if (beta > 0.0f) {
                // Best linear fit, scaled to keep the cluster's volume. How far the goal may
                // stray from the rotation is capped, so a hard landing squashes the body by a
                // bounded amount and beyond that it pushes back at the local frequency. The fit
                // fades out as the cluster's volume leaves [1/4, 4]: a crushed or inverted
                // cluster has no trustworthy shape of its own, and a hard switch there would
                // make the goal flip from substep to substep.
                glm::mat3 linear = moment * cl.invRestMoment;
                const float det = glm::determinant(linear);
                if (det > 0.25f && det < 4.0f) {
                    const glm::mat3 shear = linear * (1.0f / std::cbrt(det)) - r;
                    const float size = std::sqrt(glm::dot(shear[0], shear[0]) + glm::dot(shear[1], shear[1]) +
                                                 glm::dot(shear[2], shear[2]));
                    const float trust = 1.0f - std::fabs(std::log(det)) * kInvLog4;
                    const float keep = beta * trust * (size > kMaxDeformation ? kMaxDeformation / size : 1.0f);
                    r += shear * keep;
                }
            }
            for (std::uint32_t e = 0; e < cl.count; ++e) {
                _goal[idx[e]] += V4(centre + r * V3(rest[e]));
            }
        }
        const float alpha = a.shapeAlpha;
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        for (std::uint32_t i = begin; i < end; ++i) {
            const float w = _clusterShare[i];
            if (w > 0.0f) _pos[i] += (_goal[i] * w - _pos[i]) * alpha;
            _goal[i] = glm::vec4(0.0f);
        }
    }
}

void ParticleSolver::SolveParticleContacts(float h) {
    const float allowance = _settings.maxDepenetrationSpeed * h;
    // Each contact pushes along the line between the two particles as it was at the start of
    // the substep: a flat constraint (a half-space) rather than a sphere. Projections onto flat
    // constraints settle; onto spheres, a particle wedged between several others can flip
    // between two positions every substep for ever.
    // Solved one after another; the sweep runs forwards and backwards on alternate passes, or
    // the order would favour one side of a particle resting between two others and the body on
    // top would creep off sideways.
    const std::size_t count = _pairs.size();
    const bool backwards = (_passCount++ & 1u) != 0;
    for (std::size_t k = 0; k < count; ++k) {
        const ParticlePair& pr = _pairs[backwards ? count - 1 - k : k];
        const std::uint32_t a = pr.a, b = pr.b;
        const float wa = _invMass[a], wb = _invMass[b];
        const float w = wa + wb;
        if (w <= 0.0f) continue;
        const glm::vec3 xa = V3(_pos[a]), xb = V3(_pos[b]);
        const float rr = _radius[a] + _radius[b];
        const glm::vec3 d = xa - xb;
        if (glm::dot(d, d) >= rr * rr) continue;
        const glm::vec3 pa = V3(_prev[a]), pb = V3(_prev[b]);
        glm::vec3 n = pa - pb;
        const float len2 = glm::dot(n, n);
        float kept = 0.0f;  // overlap from before this substep that may stay for now
        if (len2 > 1e-18f) {
            const float len = std::sqrt(len2);
            n *= 1.0f / len;
            kept = std::max(0.0f, rr - len - allowance);
        } else {
            kept = std::max(0.0f, rr - allowance);
            const float dl2 = glm::dot(d, d);
            // Coincident particles are parted along y: any fixed direction keeps the step reproducible.
            n = dl2 > 1e-18f ? d * (1.0f / std::sqrt(dl2)) : glm::vec3(0.0f, 1.0f, 0.0f);
        }
        const float depth = rr - glm::dot(d, n) - kept;
        if (depth <= 0.0f) continue;
        const float invW = 1.0f / w;
        glm::vec3 corr = n * (depth * invW);
        // Friction: remove the sliding of one particle over the other during this substep, all of
        // it while it is small next to the push (sticking), a part of it otherwise.
        const glm::vec3 slide = (xa - pa) - (xb - pb);
        const glm::vec3 tangent = slide - n * glm::dot(slide, n);
        const float tlen2 = glm::dot(tangent, tangent);
        if (tlen2 > 0.0f) {
            const float mu = 0.5f * (_friction[a] + _friction[b]);
            const float limit = mu * depth;
            const float keep = tlen2 <= limit * limit ? 1.0f : limit / std::sqrt(tlen2);
            corr -= tangent * (keep * invW);
        }
        _pos[a] += V4(corr * wa);
        _pos[b] -= V4(corr * wb);
    }
}

void ParticleSolver::SolveColliderContacts(float h) {
    const float invH = 1.0f / h;
    const float allowance = _settings.maxDepenetrationSpeed * h;
    for (const ColliderContact& c : _colliderContacts) {
        const std::uint32_t i = c.particle;
        const glm::vec3 x = V3(_pos[i]);
        const float depth = _radius[i] - glm::dot(x - c.point, c.normal) - std::max(0.0f, c.startDepth - allowance);
        if (depth <= 0.0f) continue;
        glm::vec3 corr = c.normal * depth;
        const glm::vec3 slide = (x - V3(_prev[i])) - c.motion;
        const glm::vec3 tangent = slide - c.normal * glm::dot(slide, c.normal);
        const float tlen2 = glm::dot(tangent, tangent);
        if (tlen2 > 0.0f) {
            const float limit = c.friction * depth;
            const float tlen = std::sqrt(tlen2);
            corr -= tangent * (tlen <= limit ? 1.0f : limit / tlen);
        }
        _pos[i] += V4(corr);
        Collider& col = _colliders[c.collider];
        if (col.settings.receivesImpulses) {
            const glm::vec3 j = corr * (-_rest[i].w * invH);
            col.impulse.linear += j;
            col.impulse.angular += glm::cross(c.point - col.endPos, j);
        }
    }
}

void ParticleSolver::UpdateVelocities(float h) {
    const float invH = 1.0f / h;
    const float vmax = _settings.maxSpeed, vmax2 = vmax * vmax;
    for (std::uint32_t slot : _order) {
        const Actor& a = _actors[slot];
        if (a.settings.kinematic) continue;
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        for (std::uint32_t i = begin; i < end; ++i) {
            glm::vec4 v = (_pos[i] - _prev[i]) * invH;
            const float s2 = v.x * v.x + v.y * v.y + v.z * v.z;
            if (s2 > vmax2) v *= vmax / std::sqrt(s2);
            _vel[i] = v;
        }
    }
}


void ParticleSolver::SettleParticles(float dt, float holdSpeed) {
    // What a particle carries into the next step, judged by its motion over the whole step:
    // - moved less than the rest threshold: put back where the step found it, at rest, so a pile
    //   rests instead of creeping;
    // - its last substep's velocity disagrees with its motion over the step by more than
    //   gravity explains: its shape and its contacts were pushing it to and fro (a loaded
    //   particle in a pile), and the step's motion is the velocity it really has;
    // - otherwise it keeps its last substep's velocity.
    const float invDt = 1.0f / dt;
    const float hold = holdSpeed * dt, hold2 = hold * hold;
    const float tolerance = 0.5f + glm::length(_gravity) * dt;
    float maxSpeed2 = 0.0f;
    for (std::uint32_t slot : _order) {
        const Actor& a = _actors[slot];
        if (a.settings.kinematic) continue;
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        for (std::uint32_t i = begin; i < end; ++i) {
            const glm::vec4 d = _pos[i] - _stepStart[i];
            if (d.x * d.x + d.y * d.y + d.z * d.z < hold2) {
                _pos[i] = _stepStart[i];
                _vel[i] = glm::vec4(0.0f);
                continue;
            }
            // A body turning fast bends a particle's path within the step; a quarter of its speed
            // on top of the tolerance covers spins up to the largest allowed.
            const glm::vec4 stepVelocity = d * invDt;
            const glm::vec4 diff = _vel[i] - stepVelocity;
            const float limit = tolerance + 0.25f * std::sqrt(glm::dot(stepVelocity, stepVelocity));
            if (diff.x * diff.x + diff.y * diff.y + diff.z * diff.z > limit * limit) _vel[i] = stepVelocity;
            const glm::vec4 v = _vel[i];
            maxSpeed2 = std::max(maxSpeed2, v.x * v.x + v.y * v.y + v.z * v.z);
        }
    }
    _lastMaxSpeed = std::sqrt(maxSpeed2);
}

void ParticleSolver::FitActor(Actor& a) {
    const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
    if (a.particles.count == 0) return;
    const glm::vec3 anchor = V3(_pos[begin]);
    glm::vec3 sumMX(0.0f), sumMV(0.0f), sumL(0.0f), a0(0.0f), a1(0.0f), a2(0.0f);
    // Second moments about the anchor: xx, yy, zz, xy, xz, yz.
    float sxx = 0, syy = 0, szz = 0, sxy = 0, sxz = 0, syz = 0;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::uint32_t i = begin; i < end; ++i) {
        const float m = _rest[i].w;
        const glm::vec3 x = V3(_pos[i]) - anchor;
        const glm::vec3 v = V3(_vel[i]);
        const glm::vec3 mx = x * m;
        sumMX += mx;
        sumMV += v * m;
        sumL += glm::cross(mx, v);
        a0 += mx * _rest[i].x;
        a1 += mx * _rest[i].y;
        a2 += mx * _rest[i].z;
        sxx += mx.x * x.x; syy += mx.y * x.y; szz += mx.z * x.z;
        sxy += mx.x * x.y; sxz += mx.x * x.z; syz += mx.y * x.z;
        lo = glm::min(lo, x);
        hi = glm::max(hi, x);
    }
    const float invM = 1.0f / a.totalMass;
    const glm::vec3 offset = sumMX * invM;
    ActorState& s = a.state;
    s.centre = anchor + offset;
    s.linearVelocity = sumMV * invM;
    ExtractRotation(glm::mat3(a0, a1, a2), s.rotation, 6);
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    s.origin = s.centre - r * a.centreInBody;
    s.boundsMin = lo + anchor - glm::vec3(_radius[begin]);
    s.boundsMax = hi + anchor + glm::vec3(_radius[begin]);

    // The spin that best explains the particle velocities as the body is shaped now (least
    // squares, with the inertia of the current shape): taking part of it away, or pulling
    // velocities towards it, can only remove energy.
    const glm::vec3 l = sumL - glm::cross(offset, sumMV);
    const float m = a.totalMass;
    sxx -= m * offset.x * offset.x; syy -= m * offset.y * offset.y; szz -= m * offset.z * offset.z;
    sxy -= m * offset.x * offset.y; sxz -= m * offset.x * offset.z; syz -= m * offset.y * offset.z;
    // Point masses, as the velocities are; a trace-relative nudge keeps a body of one particle
    // or one line of particles invertible without biasing real bodies' spin.
    const float nudge = 1e-5f * (sxx + syy + szz) + 1e-12f * m;
    const glm::mat3 inertia(syy + szz + nudge, -sxy, -sxz,
                            -sxy, sxx + szz + nudge, -syz,
                            -sxz, -syz, sxx + syy + nudge);
    const glm::vec3 omega = glm::inverse(inertia) * l;
    s.angularVelocity = Finite(omega) ? omega : glm::vec3(0.0f);
}

void ParticleSolver::EndStep(float dt) {
    const float maxAng = _settings.maxAngularSpeed;
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        if (a.particles.count == 0) continue;
        if (a.settings.kinematic) {
            a.state.origin = a.kinematicTo.position;
            a.state.rotation = a.kinematicTo.rotation;
            a.state.centre = a.state.origin + a.state.rotation * a.centreInBody;
            a.state.linearVelocity = (a.kinematicTo.position - a.kinematicFrom.position) / dt;
            a.state.angularVelocity = glm::vec3(0.0f);
            a.kinematicFrom = a.kinematicTo;
            continue;
        }
        FitActor(a);
        ActorState& s = a.state;
        // Damp the wobble: pull each particle's velocity towards the rigid motion of its body.
        // The spin is limited here too, by taking the excess out of every particle.
        const glm::vec3 spin = ClampLength(s.angularVelocity, maxAng);
        const glm::vec3 excess = s.angularVelocity - spin;
        const float rate = 2.0f * Clamp01(a.settings.damping) * WobbleOmega(a.settings);
        const float beta = 1.0f - std::exp(-rate * dt);
        const glm::vec4 spin4 = V4(spin);
        for (std::uint32_t i = begin; i < end; ++i) {
            const glm::vec3 r = V3(_pos[i]) - s.centre;
            glm::vec3 v = V3(_vel[i]) - glm::cross(excess, r);
            const glm::vec3 rigid = s.linearVelocity + glm::cross(spin, r);
            v += (rigid - v) * beta;
            _vel[i] = V4(v);
            _angVel[i] = spin4;
        }
        s.angularVelocity = spin;
        a.lastSpin = spin;
    }
    for (Collider& c : _colliders) {
        c.fromPos = c.toPos;
        c.fromRot = c.toRot;
    }
    BuildReport();
}

void ParticleSolver::BuildReport() {
    _contacts.clear();
    const float margin = _settings.contactReportMargin;
    for (const ParticlePair& pr : _pairs) {
        const glm::vec3 d = V3(_pos[pr.a]) - V3(_pos[pr.b]);
        const float len = glm::length(d);
        const float dist = len - _radius[pr.a] - _radius[pr.b];
        if (dist >= margin) continue;
        const glm::vec3 n = len > 1e-9f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
        _contacts.push_back({static_cast<std::int32_t>(pr.a), static_cast<std::int32_t>(pr.b), dist, n});
    }
}

ContactReport ParticleSolver::Report() const {
    return ContactReport{_contacts, _simplexStart, _simplexCount, _simplices, _particleActor, _actorUserData};
}

}  // namespace jw::softbody

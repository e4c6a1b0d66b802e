/*
 * Keeps the solver's dense particle and cluster arrays in step with two slot tables, one of bodies
 * and one of colliders. A body owns one unbroken run of particles and one of clusters, stored in
 * the order of _order, so adding appends at the end and removing closes the gap and renumbers what
 * follows. Callers hold slot and generation pairs, which Find turns into a table entry or null,
 * and the editing methods return early on a stale id. Edits that could disturb resting bodies wake
 * them, and edits to particles also mark the pair cache or the derived radii as out of date.
 * Motion itself is left to the step: kinematic bodies and colliders only receive a target pose
 * here.
 */
#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"
#include "engine/softbody/SolverMath.h"

namespace jw::softbody {

using namespace solver;

ParticleSolver::ParticleSolver(const SolverSettings& settings) { SetSettings(settings); }

// Brings the values into range before storing them, so the stages can divide by them and loop over
// them without checks of their own. A later call replaces the whole set and wakes all bodies,
// since any of the values may change how they rest.
void ParticleSolver::SetSettings(const SolverSettings& settings) {
    SolverSettings s = settings;
    s.substeps = std::clamp(s.substeps, 1, 64);
    // The lower bound is the substep count already clamped above, so the bounds cannot cross. With
    // substeps 100 and maxSubsteps 8, the first becomes 64 and the second is raised to 64.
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
    s.particleMass = nonNegative(s.particleMass);
    s.threads = std::clamp(s.threads, 1, 16);
    // The pool exists from member initialisation with one thread, so this works from the
    // constructor too. It is rebuilt only when the count changes, as that means replacing the
    // worker threads.
    if (s.threads != _pool->threads()) _pool = std::make_unique<WorkerPool>(s.threads);
    _settings = s;
    WakeAll();
}

void ParticleSolver::SetGravity(glm::vec3 worldGravity, glm::quat frameRotation) {
    // The conjugate of a unit rotation is its inverse, so this turns the world vector into the
    // solver frame.
    const glm::vec3 g = glm::conjugate(SafeRotation(frameRotation)) * SafeVec(worldGravity);
    // Only a real change wakes the bodies, so a caller may pass the same gravity every frame and
    // let a pile sleep.
    if (g != _gravity) WakeAll();
    _gravity = g;
}

// --- actors ----------------------------------------------------------------------------------

ParticleSolver::Actor* ParticleSolver::Find(ActorId id) {
    // A default id has slot ~0u and fails here. An id whose slot was reused passes, but fails the
    // generation test below.
    if (id.slot >= _actors.size()) return nullptr;
    Actor& a = _actors[id.slot];
    return a.alive && a.generation == id.generation ? &a : nullptr;
}

const ParticleSolver::Actor* ParticleSolver::Find(ActorId id) const {
    return const_cast<ParticleSolver*>(this)->Find(id);
}

bool ParticleSolver::Contains(ActorId id) const { return Find(id) != nullptr; }

// The index is the slot in the actor table, which stays put while the body lives, not its place in
// _order, which shifts when an earlier body is removed.
std::int32_t ParticleSolver::ActorIndex(ActorId id) const { return Find(id) ? static_cast<std::int32_t>(id.slot) : -1; }

ParticleRange ParticleSolver::ActorParticles(ActorId id) const {
    const Actor* a = Find(id);
    return a ? a->particles : ParticleRange{};
}

const ActorState* ParticleSolver::ActorStateOf(ActorId id) const {
    const Actor* a = Find(id);
    // Points into _actors, so it is not to be kept across AddActor, which may grow and move the
    // table.
    return a ? &a->state : nullptr;
}

std::uint64_t ParticleSolver::ActorUserData(std::int32_t actorIndex) const {
    if (actorIndex < 0 || static_cast<std::size_t>(actorIndex) >= _actorUserData.size()) return 0;
    return _actorUserData[static_cast<std::size_t>(actorIndex)];
}

ActorId ParticleSolver::AddActor(const ParticleBlueprint& blueprint, const Pose& pose, const ActorSettings& settings) {
    std::uint32_t slot;
    if (!_freeActors.empty()) {
        // A reused slot already carries a new generation from RemoveActor, so ids of its former
        // owner stay stale.
        slot = _freeActors.back();
        _freeActors.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_actors.size());
        _actors.emplace_back();
        // Grows together with _actors, so one slot indexes both.
        _actorUserData.push_back(0);
    }
    Actor& a = _actors[slot];
    a.alive = true;
    a.asleep = a.held = a.posed = false;
    a.restTime = 0.0f;
    a.stillTime = -1.0f;
    a.settings = settings;
    a.scale = SafeScale(pose.scale);
    const glm::vec3 position = SafeVec(pose.position);
    const glm::quat rotation = SafeRotation(pose.rotation);

    const std::uint32_t first = static_cast<std::uint32_t>(_pos.size());
    const std::uint32_t n = static_cast<std::uint32_t>(blueprint.restPositions.size());
    a.particles = {first, n};
    // Particles are spheres and cannot stretch, so an uneven scale is averaged: scale (2, 1, 1)
    // gives 4/3, and a radius of 0.05 becomes about 0.067.
    const float uniformScale = (a.scale.x + a.scale.y + a.scale.z) / 3.0f;
    const float radius = std::max(
        (Finite(blueprint.particleRadius) ? std::fabs(blueprint.particleRadius) : 0.05f) * uniformScale, 1e-4f);
    const float blueprintMass =
        Finite(blueprint.particleMass) && blueprint.particleMass > 0.0f ? blueprint.particleMass : 0.01f;
    // A positive mass in the settings overrides the blueprint's. Either way the result is above
    // zero, which the divisions by mass below need.
    const float mass = _settings.particleMass > 0.0f ? _settings.particleMass : blueprintMass;

    std::vector<glm::vec3> local(n);
    glm::vec3 centre(0.0f);
    for (std::uint32_t i = 0; i < n; ++i) {
        local[i] = SafeVec(blueprint.restPositions[i]) * a.scale;
        centre += local[i];
    }
    // The plain mean is the centre of mass because all particles of a body weigh the same.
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
        // Zero inverse mass stands for infinite mass: contacts cannot push a kinematic particle.
        // The true mass stays in the w of _rest, from which SetActorSettings restores it.
        _invMass.push_back(settings.kinematic ? 0.0f : 1.0f / mass);
        _radius.push_back(radius);
        _friction.push_back(Clamp01(settings.friction));
        _clusterShare.push_back(0.0f);
        _particleActor.push_back(static_cast<std::int32_t>(slot));
    }
    // Clusters keep their blueprint order; indices outside the blueprint are dropped.
    a.clusterFirst = static_cast<std::uint32_t>(_clusters.size());
    std::vector<std::uint32_t> members;
    // Appends one cluster, with member offsets taken from the cluster's own centre rather than the
    // body's. An index listed twice counts twice, in the mass, the centre and the share alike.
    auto addCluster = [&](const std::vector<std::uint32_t>& indices) {
        members.clear();
        for (std::uint32_t idx : indices) {
            if (idx < n) members.push_back(idx);
        }
        // Dropping a cluster with no usable index also avoids dividing by a zero count and mass
        // below.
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
        // A single particle has a zero moment and a flat cluster a singular one, neither of which
        // has a plain inverse. The second argument therefore supplies a term from the particles'
        // own size: ten particles of 0.01 kg and radius 0.05 give 0.0001.
        cl.invRestMoment = InverseMoment(moment, mass * radius * radius * 0.4f * static_cast<float>(members.size()));
        _clusters.push_back(cl);
    };
    for (const ShapeCluster& c : blueprint.clusters) addCluster(c.particles);
    // Without a usable cluster nothing would hold the body together, so all its particles form
    // one. Every body with particles thus has at least one cluster, which RemoveActor relies on.
    if (_clusters.size() == a.clusterFirst && n > 0) {
        std::vector<std::uint32_t> all(n);
        for (std::uint32_t i = 0; i < n; ++i) all[i] = i;
        addCluster(all);
    }
    a.clusterCount = static_cast<std::uint32_t>(_clusters.size()) - a.clusterFirst;
    // Clusters start turned like the body, so the first substep does not have to find it.
    for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) _clusters[c].rotation = rotation;
    // Until here the share held the number of clusters a particle is in; now it becomes the weight
    // of each. A particle in four clusters gets 0.25, so their pulls average instead of adding up,
    // and one in none gets 0.
    for (std::uint32_t i = first; i < first + n; ++i)
        _clusterShare[i] = _clusterShare[i] > 0.0f ? 1.0f / _clusterShare[i] : 0.0f;

    a.state = ActorState{};
    a.state.rotation = rotation;
    a.state.origin = position;
    a.state.centre = position + rotation * centre;
    a.lastSpin = glm::vec3(0.0f);
    // Equal start and target poses mean a kinematic body does not sweep in from elsewhere on its
    // first step.
    a.kinematicFrom = a.kinematicTo = Pose{position, rotation, a.scale};
    FitActor(a);
    // Appended last, like its particles, which keeps _order in particle order.
    _order.push_back(slot);
    _actorUserData[slot] = settings.userData;
    _pairCache.Invalidate();
    RefreshDerived();
    return ActorId{slot, a.generation};
}

bool ParticleSolver::RemoveActor(ActorId id) {
    Actor* found = Find(id);
    if (!found) return false;
    Actor& a = *found;
    // Whatever rested on the body must feel it gone.
    WakeAll();
    const std::uint32_t first = a.particles.first, count = a.particles.count;
    // The entry range must be read before anything is erased. A body without clusters has no
    // particles either, so the zero start is harmless: both counts are then 0 and the shifts below
    // subtract nothing.
    const std::uint32_t entryFirst = a.clusterCount ? _clusters[a.clusterFirst].first : 0;
    std::uint32_t entryCount = 0;
    for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) entryCount += _clusters[c].count;

    auto eraseRange = [&](auto& v) { v.erase(v.begin() + first, v.begin() + first + count); };
    eraseRange(_pos);
    eraseRange(_prev);
    eraseRange(_vel);
    eraseRange(_angVel);
    eraseRange(_force);
    eraseRange(_rest);
    eraseRange(_goal);
    eraseRange(_invMass);
    eraseRange(_radius);
    eraseRange(_friction);
    eraseRange(_clusterShare);
    eraseRange(_particleActor);

    _clusterParticle.erase(_clusterParticle.begin() + entryFirst, _clusterParticle.begin() + entryFirst + entryCount);
    _clusterRest.erase(_clusterRest.begin() + entryFirst, _clusterRest.begin() + entryFirst + entryCount);
    _clusters.erase(_clusters.begin() + a.clusterFirst, _clusters.begin() + a.clusterFirst + a.clusterCount);
    // Everything stored after the removed body belongs to later bodies and moves down.
    for (std::size_t e = entryFirst; e < _clusterParticle.size(); ++e) _clusterParticle[e] -= count;
    for (std::size_t c = a.clusterFirst; c < _clusters.size(); ++c) _clusters[c].first -= entryCount;
    for (std::uint32_t s : _order) {
        Actor& o = _actors[s];
        // The strict comparison leaves out the removed body itself and an empty body stored just
        // before it, which shares its first index. An empty body stored just after it starts at
        // first + count and does move.
        if (o.particles.first > first) {
            o.particles.first -= count;
            o.clusterFirst -= a.clusterCount;
        }
    }
    _order.erase(std::find(_order.begin(), _order.end(), id.slot));

    // The last report stays usable: contacts of the removed particles go, the others are renumbered.
    std::size_t kept = 0;
    // Compacts in place: the write position never passes the read position. With first 10 and
    // count 5, a contact of particle 12 is dropped, 17 becomes 12, and 3 or a negative index stays
    // as it is.
    for (ParticleContact c : _contacts) {
        const auto inside = [&](std::int32_t p) {
            return p >= static_cast<std::int32_t>(first) && p < static_cast<std::int32_t>(first + count);
        };
        if (inside(c.bodyA) || inside(c.bodyB)) continue;
        if (c.bodyA >= static_cast<std::int32_t>(first + count)) c.bodyA -= static_cast<std::int32_t>(count);
        if (c.bodyB >= static_cast<std::int32_t>(first + count)) c.bodyB -= static_cast<std::int32_t>(count);
        _contacts[kept++] = c;
    }
    _contacts.resize(kept);
    _pairCache.Clear();
    ClearColliderContacts();

    a.alive = false;
    // Outdates every id handed out for this slot. Zero is skipped on wraparound because an id with
    // generation 0 reads as empty.
    if (++a.generation == 0) a.generation = 1;
    _actorUserData[id.slot] = 0;
    _freeActors.push_back(id.slot);
    RefreshDerived();
    return true;
}

void ParticleSolver::SetActorSettings(ActorId id, const ActorSettings& settings) {
    Actor* a = Find(id);
    if (!a) return;
    Wake(*a);
    a->posed = false;
    _pairCache.InvalidateList();  // the pair list holds the friction of each pair
    const bool wasKinematic = a->settings.kinematic;
    a->settings = settings;
    _actorUserData[id.slot] = settings.userData;
    // Read from _rest because _invMass is 0 while the body is kinematic and could not give the
    // mass back. The fallback only serves a body with no particles, where the loop does not run.
    const float mass = a->particles.count ? _rest[a->particles.first].w : 0.01f;
    for (std::uint32_t i = a->particles.first; i < a->particles.first + a->particles.count; ++i) {
        _friction[i] = Clamp01(settings.friction);
        _invMass[i] = settings.kinematic ? 0.0f : 1.0f / mass;
    }
    // A body that turns kinematic starts from where it is now, not from a pose left over from its
    // creation or an earlier kinematic spell.
    if (settings.kinematic && !wasKinematic) {
        a->kinematicFrom = a->kinematicTo = Pose{a->state.origin, a->state.rotation, a->scale};
    }
}

void ParticleSolver::SetActorPose(ActorId id, const Pose& pose) {
    Actor* found = Find(id);
    if (!found) return;
    Actor& a = *found;
    Wake(a);
    a.posed = false;
    const glm::vec3 newScale = SafeScale(pose.scale);
    // The stored rest shape is already scaled, so only the change is applied: going from 2 to 3
    // multiplies by 1.5.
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
        // The radii changed, so the largest and smallest must be found again.
        RefreshDerived();
    }

    // Only the target moves. kinematicFrom keeps the old pose, so the step can carry the particles
    // between the two.
    if (a.settings.kinematic) {
        a.kinematicTo = Pose{position, rotation, newScale};
        return;
    }
    // Carry the particles rigidly from the fitted pose to the new one, scaled in the body frame.
    const glm::quat inv = glm::conjugate(a.state.rotation);
    // The rotation from the old orientation to the new one, applied to what has a direction but no
    // place: velocities and cluster rotations.
    const glm::quat turn = rotation * inv;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        const glm::vec3 body = (inv * (V3(_pos[i]) - a.state.origin)) * ratio;
        // The previous position is carried the same way, so the jump does not appear as a huge
        // displacement between the two.
        const glm::vec3 bodyPrev = (inv * (V3(_prev[i]) - a.state.origin)) * ratio;
        _pos[i] = V4(position + rotation * body);
        _prev[i] = V4(position + rotation * bodyPrev);
        _vel[i] = V4(turn * V3(_vel[i]));
    }
    for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) {
        // Normalising keeps rounding errors from building up over repeated pose changes.
        _clusters[c].rotation = glm::normalize(turn * _clusters[c].rotation);
    }
    a.state.rotation = rotation;
    FitActor(a);
    _pairCache.Invalidate();
}

void ParticleSolver::AddActorForce(ActorId id, glm::vec3 force) {
    Actor* a = Find(id);
    if (!a || a->totalMass <= 0.0f || !Finite(force)) return;
    for (std::uint32_t i = a->particles.first; i < a->particles.first + a->particles.count; ++i) {
        // The shares add up to the given force: 10 N on 100 equal particles puts 0.1 N on each.
        // Forces from several calls before a step add together.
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
    // Each particle is its own simplex, so the tables hold just 0, 1, 2 and so on. They depend on
    // the count alone, which makes comparing sizes enough.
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
    WakeAll();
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
    // Equal start and target poses let the collider appear in place without sweeping through the
    // bodies.
    c.fromPos = c.toPos = SafeVec(position);
    c.fromRot = c.toRot = SafeRotation(rotation);
    c.impulse = {};
    return ColliderId{slot, c.generation};
}

bool ParticleSolver::RemoveCollider(ColliderId id) {
    Collider* c = Find(id);
    if (!c) return false;
    WakeAll();
    // The slot stays in the table, so the other colliders keep their indices and nothing needs
    // renumbering.
    c->alive = false;
    c->shape = ColliderShape{};
    if (++c->generation == 0) c->generation = 1;
    _freeColliders.push_back(id.slot);
    ClearColliderContacts();
    return true;
}

void ParticleSolver::SetColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation, bool teleport) {
    Collider* c = Find(id);
    if (!c) return;
    c->toPos = SafeVec(position);
    c->toRot = SafeRotation(rotation);
    // Take the short way round, or the sweep turns the collider through the long arc.
    if (glm::dot(c->fromRot, c->toRot) < 0.0f) c->toRot = -c->toRot;
    // The sign was matched above, and q and -q are the same turn, so the comparison below does not
    // take a mere change of sign for a jump.
    if (teleport) {
        // A jump sweeps nothing, so it cannot tell which asleep bodies it lands on.
        if (c->fromPos != c->toPos || c->fromRot != c->toRot) WakeAll();
        c->fromPos = c->toPos;
        c->fromRot = c->toRot;
    }
}

void ParticleSolver::SetColliderShape(ColliderId id, const ColliderShape& shape) {
    if (Collider* c = Find(id)) {
        c->shape = shape;
        WakeAll();
    }
}

void ParticleSolver::SetColliderSettings(ColliderId id, const ColliderSettings& settings) {
    if (Collider* c = Find(id)) c->settings = settings;
}

ColliderImpulse ParticleSolver::ColliderImpulseOf(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->impulse : ColliderImpulse{};
}

std::size_t ParticleSolver::colliderCount() const {
    // Removed colliders leave dead slots behind, so the table size would count too many.
    return static_cast<std::size_t>(
        std::count_if(_colliders.begin(), _colliders.end(), [](const Collider& c) { return c.alive; }));
}

}  // namespace jw::softbody

#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/SolverMath.h"
#include "engine/softbody/StepContext.h"

namespace jw::softbody {

using namespace solver;

namespace {

// How long a body must have had all its particles held before it may fall asleep: long enough
// that a body that only paused (at the top of a bounce, at the start of a slow roll) never does.
constexpr float kTimeToSleep = 0.5f;

}  // namespace

bool ParticleSolver::Asleep(ActorId id) const {
    const Actor* a = Find(id);
    return a && a->asleep;
}

void ParticleSolver::Wake(Actor& a) {
    a.asleep = false;
    a.restTime = 0.0f;
}

void ParticleSolver::WakeAll() {
    for (std::uint32_t slot : _order) Wake(_actors[slot]);
}

// Before a step: whatever moves this step wakes the asleep bodies it may reach. A collider that
// moves sweeps its bounds from where it is to where it goes; one that takes impulses (a dynamic
// body) keeps the bodies under and around it awake, since only awake particles push it; a
// kinematic body sweeps its particles' bounds to its target pose.
void ParticleSolver::WakeNearMovers() {
    bool anyAsleep = false;
    for (std::uint32_t slot : _order) anyAsleep = anyAsleep || _actors[slot].asleep;
    const float reach = _maxRadius + _settings.collisionMargin + _settings.contactReportMargin;
    auto wakeInside = [&](const glm::vec3& lo, const glm::vec3& hi) {
        for (std::uint32_t slot : _order) {
            Actor& b = _actors[slot];
            if (b.asleep && Overlap(b.state.boundsMin, b.state.boundsMax, lo - glm::vec3(reach), hi + glm::vec3(reach)))
                Wake(b);
        }
    };
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        if (!a.settings.kinematic) continue;
        const Pose& to = a.kinematicTo;
        const bool moved = to.position != a.state.origin || to.rotation != a.state.rotation;
        a.held = !moved;
        if (!moved || !anyAsleep || a.particles.count == 0) continue;
        // Every particle lies within `e` of the centre, at the pose now and at the target.
        float extent2 = 0.0f;
        for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i) {
            extent2 = std::max(extent2, glm::dot(glm::vec3(_rest[i]), glm::vec3(_rest[i])));
        }
        const glm::vec3 e(std::sqrt(extent2) + _radius[a.particles.first]);
        const glm::vec3 from = a.state.origin + a.state.rotation * a.centreInBody;
        const glm::vec3 centre = to.position + to.rotation * a.centreInBody;
        wakeInside(glm::min(from, centre) - e, glm::max(from, centre) + e);
    }
    if (!anyAsleep) return;
    for (const Collider& c : _colliders) {
        if (!c.alive) continue;
        const bool moved = c.fromPos != c.toPos || c.fromRot != c.toRot;
        if (!moved && !c.settings.receivesImpulses) continue;
        glm::vec3 aMin, aMax, bMin, bMax;
        Bounds(c.shape.LocalMin(), c.shape.LocalMax(), c.fromPos, c.fromRot, aMin, aMax);
        Bounds(c.shape.LocalMin(), c.shape.LocalMax(), c.toPos, c.toRot, bMin, bMax);
        wakeInside(glm::min(aMin, bMin), glm::max(aMax, bMax));
    }
}

// After a step: bodies touching each other form an island, and an island sleeps or wakes as
// one. It falls asleep once every body in it has had all its particles held for a while; any
// body in it that is awake and not ready (it moved, or it has just arrived) wakes the whole
// island. So no awake body ever rests on an asleep one for more than the step it arrives in, and
// a body cannot be left asleep in the air when what it rests on moves away.
void ParticleSolver::UpdateSleep(const StepContext& ctx) {
    const float dt = ctx.dt;
    if (!_settings.sleeping) return;
    _island.resize(_actors.size());
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        _island[slot] = slot;
        if (!a.asleep && !a.settings.kinematic) a.restTime = a.held ? a.restTime + dt : 0.0f;
    }
    auto root = [&](std::uint32_t s) {
        while (_island[s] != s) s = _island[s] = _island[_island[s]];
        return s;
    };
    // Kinematic bodies hold islands up without joining them (they wake what they sweep).
    for (const ParticleContact& c : _contacts) {
        const auto sa = static_cast<std::uint32_t>(_particleActor[static_cast<std::size_t>(c.bodyA)]);
        const auto sb = static_cast<std::uint32_t>(_particleActor[static_cast<std::size_t>(c.bodyB)]);
        if (_actors[sa].settings.kinematic || _actors[sb].settings.kinematic) continue;
        const std::uint32_t ra = root(sa), rb = root(sb);
        if (ra != rb) _island[std::max(ra, rb)] = std::min(ra, rb);
    }
    // Per island root: 1 while every member is asleep or ready to sleep.
    _islandReady.assign(_actors.size(), 1);
    for (std::uint32_t slot : _order) {
        const Actor& a = _actors[slot];
        if (a.settings.kinematic) continue;
        if (!a.asleep && a.restTime < kTimeToSleep) _islandReady[root(slot)] = 0;
    }
    for (std::size_t k = 0; k < _order.size(); ++k) {
        const std::uint32_t slot = _order[k];
        Actor& a = _actors[slot];
        if (a.settings.kinematic || a.particles.count == 0) continue;
        const bool ready = _islandReady[root(slot)] != 0;
        if (a.asleep && !ready) {
            Wake(a);
        } else if (!a.asleep && ready) {
            // It stops where it is, at rest (a particle still jiggling in a loaded pile too); the
            // previous positions are where it is now, so that a position the game writes later
            // is seen, and so is a velocity or a spin.
            a.asleep = true;
            const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
            std::copy(_pos.begin() + begin, _pos.begin() + end, _prev.begin() + begin);
            std::fill(_vel.begin() + begin, _vel.begin() + end, glm::vec4(0.0f));
            std::fill(_angVel.begin() + begin, _angVel.begin() + end, glm::vec4(0.0f));
            a.lastSpin = glm::vec3(0.0f);
            a.state.linearVelocity = glm::vec3(0.0f);
            a.state.angularVelocity = glm::vec3(0.0f);
            MeasureDrift(k);  // where the step's end left it, which it keeps while asleep
        }
    }
}

}  // namespace jw::softbody

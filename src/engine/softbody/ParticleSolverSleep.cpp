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

// What UpdateSleep marks on each body before it decides.
constexpr std::uint8_t kMoving = 1;           // awake and it moved away this step
constexpr std::uint8_t kNotReady = 2;         // awake and not at rest for long enough
constexpr std::uint8_t kTouchesMover = 4;     // touches a body marked kMoving
constexpr std::uint8_t kTouchesNotReady = 8;  // touches a body marked kNotReady
constexpr std::uint8_t kImpact = 16;          // awake and moving faster than kImpactSpeed
constexpr std::uint8_t kIslandHit = 32;       // on an island's root: a body in it is marked kImpact

// A body moving this fast (m/s, its centre) strikes what it touches rather than creeping
// against it.
constexpr float kImpactSpeed = 0.5f;

}  // namespace

bool ParticleSolver::Asleep(ActorId id) const {
    const Actor* a = Find(id);
    return a && a->asleep;
}

void ParticleSolver::Wake(Actor& a) {
    a.asleep = false;
    a.restTime = 0.0f;
    a.stillTime = -1.0f;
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

// Where the body's rigid motion (its centre, and its outline as it turns) stands against the
// still window: it left the creep distance of where the window began (Moved: a new window begins
// where it is now), it is within it, or it has been within it for the whole creep window (Still).
// A body wedged in a loaded pile can keep a few particles shoving to and fro, or inch along by
// less than a step shows, for as long as the pile stands; over a window that is plainly at rest.
// A body in flight or sliding leaves the distance within a step or two, so this never stops one.
ParticleSolver::Stillness ParticleSolver::TrackStillness(Actor& a, float dt) {
    const float reach = _settings.creepDistance;
    const ActorState& s = a.state;
    const float radius = 0.5f * glm::length(s.boundsMax - s.boundsMin);
    // The turn since the window began moves a point at `radius` by 2 r sin(angle / 2).
    const glm::quat turn = glm::conjugate(a.stillRotation) * s.rotation;
    const float chord = 2.0f * radius * glm::length(glm::vec3(turn.x, turn.y, turn.z));
    const glm::vec3 shift = s.centre - a.stillCentre;
    const bool first = a.stillTime < 0.0f;
    if (first || glm::dot(shift, shift) > reach * reach || !(chord <= reach)) {
        a.stillCentre = s.centre;
        a.stillRotation = s.rotation;
        a.stillTime = 0.0f;
        return first ? Stillness::Within : Stillness::Moved;
    }
    a.stillTime += dt;
    return a.stillTime >= _settings.creepWindow ? Stillness::Still : Stillness::Within;
}

// After a step: each body falls asleep on its own, once it has been at rest for a while and so
// has everything it touches (or that is asleep already); colliders and kinematic bodies hold it
// up without counting. An asleep body wakes as soon as a body it touches moves away from where
// it was (one arriving, or one pushed, sliding or falling), and the whole island of touching
// bodies wakes when one in it moves fast (a landing, a knock), so no awake body moves against an
// asleep one for more than the step it does so in, and a body cannot be left asleep in the air
// when what it rests on moves away. A body that only shifts in place (settling against a
// neighbour that just fell asleep, a particle jiggling) wakes nothing, and neither does a woken
// body that stays where it is, so a slowly creeping corner of a pile keeps awake only what is
// around it, not the whole pile.
void ParticleSolver::UpdateSleep(const StepContext& ctx) {
    const float dt = ctx.dt;
    if (!_settings.sleeping) return;
    _sleepMarks.assign(_actors.size(), 0);
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        if (a.asleep || a.settings.kinematic || a.particles.count == 0) continue;
        a.restTime = a.held ? a.restTime + dt : 0.0f;
        // Without a creep distance, any step that is not held is movement.
        const bool creep = _settings.creepDistance > 0.0f && _settings.creepWindow > 0.0f;
        const Stillness stillness = creep ? TrackStillness(a, dt) : Stillness::Moved;
        const bool still = stillness == Stillness::Still;
        if (creep ? stillness == Stillness::Moved : !a.held) _sleepMarks[slot] |= kMoving;
        if (a.restTime < kTimeToSleep && !still) _sleepMarks[slot] |= kNotReady;
        const glm::vec3 v = a.state.linearVelocity;
        if (glm::dot(v, v) > kImpactSpeed * kImpactSpeed) _sleepMarks[slot] |= kImpact;
    }
    // Bodies touching each other form an island; a body hitting it (one landing, one thrown or
    // knocked into it) wakes all of it, so that the whole pile takes the blow as one.
    _island.resize(_actors.size());
    for (std::uint32_t slot : _order) _island[slot] = slot;
    auto root = [&](std::uint32_t s) {
        while (_island[s] != s) s = _island[s] = _island[_island[s]];
        return s;
    };
    // What each body learns from those it touches.
    for (const ParticleContact& c : _contacts) {
        const auto sa = static_cast<std::uint32_t>(_particleActor[static_cast<std::size_t>(c.bodyA)]);
        const auto sb = static_cast<std::uint32_t>(_particleActor[static_cast<std::size_t>(c.bodyB)]);
        if (sa == sb || _actors[sa].settings.kinematic || _actors[sb].settings.kinematic) continue;
        const std::uint8_t ma = _sleepMarks[sa], mb = _sleepMarks[sb];
        if (mb & kMoving) _sleepMarks[sa] |= kTouchesMover;
        if (ma & kMoving) _sleepMarks[sb] |= kTouchesMover;
        if (mb & kNotReady) _sleepMarks[sa] |= kTouchesNotReady;
        if (ma & kNotReady) _sleepMarks[sb] |= kTouchesNotReady;
        const std::uint32_t ra = root(sa), rb = root(sb);
        if (ra != rb) _island[std::max(ra, rb)] = std::min(ra, rb);
    }
    for (std::uint32_t slot : _order) {
        if (_sleepMarks[slot] & kImpact) _sleepMarks[root(slot)] |= kIslandHit;
    }
    for (std::size_t k = 0; k < _order.size(); ++k) {
        const std::uint32_t slot = _order[k];
        Actor& a = _actors[slot];
        if (a.settings.kinematic || a.particles.count == 0) continue;
        const std::uint8_t m = _sleepMarks[slot];
        if (a.asleep) {
            if ((m & kTouchesMover) || (_sleepMarks[root(slot)] & kIslandHit)) Wake(a);
        } else if (!(m & (kNotReady | kTouchesNotReady))) {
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

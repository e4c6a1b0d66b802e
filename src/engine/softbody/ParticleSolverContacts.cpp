#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/SolverMath.h"
#include "engine/softbody/StepContext.h"

namespace jw::softbody {

using namespace solver;

void ParticleSolver::FindColliderCandidates(int substeps, float travel) {
    _candidates.clear();
    _candidateEnd.clear();
    _candidateTravel = travel;
    const float reach = _maxRadius + _settings.collisionMargin;
    const glm::vec3 room(travel);
    // Each body's bounds where the step finds it, so a collider far from a body skips it whole.
    _stepBounds.resize(2 * _actors.size());
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        a.stepTravel2 = 0.0f;
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i) {
            lo = glm::min(lo, V3(_stepStart[i]));
            hi = glm::max(hi, V3(_stepStart[i]));
        }
        _stepBounds[2 * slot] = lo - room;
        _stepBounds[2 * slot + 1] = hi + room;
    }
    for (const Collider& c : _colliders) {
        if (!c.alive) continue;
        // Every substep's bounds lie within the bounds at the substep boundaries, taken as the
        // prediction takes them.
        glm::vec3 boxMin(1e30f), boxMax(-1e30f);
        for (int k = 0; k <= substeps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(substeps);
            glm::vec3 lo, hi;
            Bounds(c.shape.LocalMin(), c.shape.LocalMax(), glm::mix(c.fromPos, c.toPos, t),
                   glm::slerp(c.fromRot, c.toRot, t), lo, hi);
            boxMin = glm::min(boxMin, lo);
            boxMax = glm::max(boxMax, hi);
        }
        boxMin -= glm::vec3(reach);
        boxMax += glm::vec3(reach);
        for (std::uint32_t slot : _order) {
            const Actor& a = _actors[slot];
            if (!a.settings.kinematic && !a.asleep &&
                Overlap(_stepBounds[2 * slot], _stepBounds[2 * slot + 1], boxMin, boxMax)) {
                for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i) {
                    const glm::vec3 p = V3(_stepStart[i]);
                    if (Overlap(p - room, p + room, boxMin, boxMax)) _candidates.push_back(i);
                }
            }
            _candidateEnd.push_back(static_cast<std::uint32_t>(_candidates.size()));
        }
    }
}

void ParticleSolver::FindColliderContacts() {
    _colliderContacts.clear();
    const float margin = _settings.collisionMargin;
    // A body whose particles all stayed within the room (less a little for rounding) has every
    // particle that can touch a collider this substep among the step's candidates.
    const float within2 = 0.81f * _candidateTravel * _candidateTravel;
    std::size_t range = 0;
    for (std::uint32_t ci = 0; ci < _colliders.size(); ++ci) {
        const Collider& c = _colliders[ci];
        if (!c.alive) continue;
        const glm::quat invStart = glm::conjugate(c.startRot);
        const glm::mat3 endRot = glm::mat3_cast(c.endRot);
        const glm::mat3 startRot = glm::mat3_cast(c.startRot);
        auto test = [&](std::uint32_t i, float friction) {
            const glm::vec3 p = V3(_prev[i]), x = V3(_pos[i]);
            const glm::vec3 lo = glm::min(p, x), hi = glm::max(p, x);
            if (!Overlap(lo, hi, c.boxMin, c.boxMax)) return;
            // The contact plane comes from where the particle started the substep, so a fast
            // particle meets the surface it was heading for instead of the far side.
            const glm::vec3 local = invStart * (p - c.startPos);
            glm::vec3 n;
            const float d = c.shape.Distance(local, n);
            const float travel = glm::length(x - p);
            if (d - _radius[i] > travel + margin) return;
            const glm::vec3 surface = local - n * d;
            const glm::vec3 pointEnd = c.endPos + endRot * surface;
            const glm::vec3 pointStart = c.startPos + startRot * surface;
            _colliderContacts.push_back({i, ci, endRot * n, pointEnd, pointEnd - pointStart, friction, _radius[i] - d});
        };
        for (std::uint32_t slot : _order) {
            const Actor& a = _actors[slot];
            const std::uint32_t first = range ? _candidateEnd[range - 1] : 0, last = _candidateEnd[range];
            ++range;
            if (a.settings.kinematic || a.asleep || !Overlap(a.boxMin, a.boxMax, c.boxMin, c.boxMax)) continue;
            const float friction = 0.5f * (Clamp01(a.settings.friction) + Clamp01(c.settings.friction));
            if (a.stepTravel2 <= within2) {
                for (std::uint32_t k = first; k < last; ++k) test(_candidates[k], friction);
            } else {
                for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i)
                    test(i, friction);
            }
        }
    }
}

void ParticleSolver::SolveParticleContacts(const StepContext& ctx) {
    const float allowance = _settings.maxDepenetrationSpeed * ctx.h;
    // Each contact pushes along the line between the two particles as it was at the start of
    // the substep: a flat constraint (a half-space) rather than a sphere. Projections onto flat
    // constraints settle; onto spheres, a particle wedged between several others can flip
    // between two positions every substep for ever.
    // Solved one after another; the sweep runs forwards and backwards on alternate passes, or
    // the order would favour one side of a particle resting between two others and the body on
    // top would creep off sideways.
    const PairView& pairs = ctx.pairs;
    const std::size_t count = pairs.solveAll ? pairs.pairs.size() : pairs.solved.size();
    const bool backwards = (_passCount++ & 1u) != 0;
    for (std::size_t kk = 0; kk < count; ++kk) {
        const std::size_t at = backwards ? count - 1 - kk : kk;
        const std::size_t k = pairs.solveAll ? at : pairs.solved[at];
        const ParticlePair& pr = pairs.pairs[k];
        const std::uint32_t a = pr.a, b = pr.b;
        const glm::vec3 xa = V3(_pos[a]), xb = V3(_pos[b]);
        const float rr = pairs.reach[k];
        const glm::vec3 d = xa - xb;
        if (glm::dot(d, d) >= rr * rr) continue;
        const float wa = _stepInvMass[a], wb = _stepInvMass[b];
        const float w = wa + wb;
        if (w <= 0.0f) continue;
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
            const float mu = pairs.friction[k];
            const float limit = mu * depth;
            const float keep = tlen2 <= limit * limit ? 1.0f : limit / std::sqrt(tlen2);
            corr -= tangent * (keep * invW);
        }
        _pos[a] += V4(corr * wa);
        _pos[b] -= V4(corr * wb);
    }
}

void ParticleSolver::SolveColliderContacts(const StepContext& ctx) {
    const float invH = 1.0f / ctx.h;
    const float allowance = _settings.maxDepenetrationSpeed * ctx.h;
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

}  // namespace jw::softbody

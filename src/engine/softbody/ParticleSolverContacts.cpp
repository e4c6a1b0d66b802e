#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/ContactKernels.h"
#include "engine/softbody/SolverMath.h"
#include "engine/softbody/StepContext.h"

namespace jw::softbody {

using namespace solver;

void ParticleSolver::FindColliderCandidates(int substeps, float travel) {
    _candidateTravel = travel;
    const float reach = _maxRadius + _settings.collisionMargin;
    const glm::vec3 room(travel);
    // Every substep's bounds lie within the bounds at the substep boundaries, taken as the
    // prediction takes them.
    _colliderStepBox.resize(2 * _colliders.size());
    _colliderImpulses = false;
    for (std::size_t ci = 0; ci < _colliders.size(); ++ci) {
        const Collider& c = _colliders[ci];
        if (!c.alive) continue;
        _colliderImpulses = _colliderImpulses || c.settings.receivesImpulses;
        glm::vec3 boxMin(1e30f), boxMax(-1e30f);
        for (int k = 0; k <= substeps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(substeps);
            glm::vec3 lo, hi;
            Bounds(c.shape.LocalMin(), c.shape.LocalMax(), glm::mix(c.fromPos, c.toPos, t),
                   glm::slerp(c.fromRot, c.toRot, t), lo, hi);
            boxMin = glm::min(boxMin, lo);
            boxMax = glm::max(boxMax, hi);
        }
        _colliderStepBox[2 * ci] = boxMin - glm::vec3(reach);
        _colliderStepBox[2 * ci + 1] = boxMax + glm::vec3(reach);
    }
    // Each body takes its own particles' places and candidates, side by side.
    _bodyColliders.resize(_order.size());
    _pool->ParallelFor(_order.size(), 2, [&](std::size_t k) {
        Actor& a = _actors[_order[k]];
        BodyColliderContacts& body = _bodyColliders[k];
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        std::copy(_pos.begin() + begin, _pos.begin() + end, _stepStart.begin() + begin);
        a.stepTravel2 = 0.0f;
        body.candidates.clear();
        body.candidateEnd.assign(_colliders.size(), 0);
        if (a.settings.kinematic || a.asleep) return;
        const glm::vec4* const start = _stepStart.data();
        // The body's bounds where the step finds it, so a collider far from it skips it whole.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (std::uint32_t i = begin; i < end; ++i) {
            lo = glm::min(lo, V3(start[i]));
            hi = glm::max(hi, V3(start[i]));
        }
        lo -= room;
        hi += room;
        for (std::size_t ci = 0; ci < _colliders.size(); ++ci) {
            const glm::vec3 boxMin = _colliderStepBox[2 * ci], boxMax = _colliderStepBox[2 * ci + 1];
            if (_colliders[ci].alive && Overlap(lo, hi, boxMin, boxMax)) {
                const std::size_t at = body.candidates.size();
                body.candidates.resize(at + a.particles.count + kNearPairsSlack);
                const std::size_t found = ParticlesNearBox(start, begin, a.particles.count, travel, boxMin, boxMax,
                                                           body.candidates.data() + at);
                body.candidates.resize(at + found);
            }
            body.candidateEnd[ci] = static_cast<std::uint32_t>(body.candidates.size());
        }
    });
}

void ParticleSolver::FindColliderContacts() {
    _colliderFrames.resize(_colliders.size());
    for (std::size_t ci = 0; ci < _colliders.size(); ++ci) {
        const Collider& c = _colliders[ci];
        if (!c.alive) continue;
        _colliderFrames[ci] = {glm::conjugate(c.startRot), glm::mat3_cast(c.startRot), glm::mat3_cast(c.endRot)};
    }
    // A body's contacts hold only its own particles: the bodies search side by side.
    _pool->ParallelFor(_order.size(), 2, [&](std::size_t k) { FindColliderContacts(k, _actors[_order[k]]); });
}

void ParticleSolver::FindColliderContacts(std::size_t k, const Actor& a) {
    BodyColliderContacts& body = _bodyColliders[k];
    body.contacts.clear();
    body.contactEnd.assign(_colliders.size(), 0);
    if (a.settings.kinematic || a.asleep) return;
    const float margin = _settings.collisionMargin;
    // A body whose particles all stayed within the room (less a little for rounding) has every
    // particle that can touch a collider this substep among the step's candidates.
    const float within2 = 0.81f * _candidateTravel * _candidateTravel;
    const bool fromCandidates = a.stepTravel2 <= within2;
    const glm::vec4* const prev = _prev.data();
    const glm::vec4* const pos = _pos.data();
    const float* const radius = _radius.data();
    for (std::uint32_t ci = 0; ci < _colliders.size(); ++ci) {
        const Collider& c = _colliders[ci];
        if (c.alive && Overlap(a.boxMin, a.boxMax, c.boxMin, c.boxMax)) {
            const ColliderFrame& frame = _colliderFrames[ci];
            const float friction = 0.5f * (Clamp01(a.settings.friction) + Clamp01(c.settings.friction));
            // The contact of a particle whose path over the substep comes within the bounds, if
            // it comes near enough.
            auto test = [&](std::uint32_t i) {
                const glm::vec3 p = V3(prev[i]), x = V3(pos[i]);
                // The contact plane comes from where the particle started the substep, so a fast
                // particle meets the surface it was heading for instead of the far side.
                const glm::vec3 local = frame.invStart * (p - c.startPos);
                glm::vec3 n;
                const float d = c.shape.Distance(local, n);
                const float travel = glm::length(x - p);
                if (d - radius[i] > travel + margin) return;
                const glm::vec3 surface = local - n * d;
                const glm::vec3 pointEnd = c.endPos + frame.endRot * surface;
                const glm::vec3 pointStart = c.startPos + frame.startRot * surface;
                body.contacts.push_back(
                    {i, ci, frame.endRot * n, pointEnd, pointEnd - pointStart, friction, radius[i] - d});
            };
            if (fromCandidates) {
                // Most candidates stay clear of the bounds this substep: a vector of them at a time says so.
                const std::uint32_t first = ci ? body.candidateEnd[ci - 1] : 0, last = body.candidateEnd[ci];
                body.swept.resize(last - first + kNearPairsSlack);
                const std::size_t found = ParticlesSweptIntoBox(body.candidates.data() + first, last - first, prev, pos,
                                                                c.boxMin, c.boxMax, body.swept.data());
                for (std::size_t f = 0; f < found; ++f) test(body.swept[f]);
            } else {
                for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i) {
                    const glm::vec3 p = V3(prev[i]), x = V3(pos[i]);
                    if (Overlap(glm::min(p, x), glm::max(p, x), c.boxMin, c.boxMax)) test(i);
                }
            }
        }
        body.contactEnd[ci] = static_cast<std::uint32_t>(body.contacts.size());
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
    // Body by body: a pass over a substep's collider contacts (a few thousand at most) takes
    // less time than handing it to the worker threads and waiting for the slowest of them. Each
    // contact moves only its own particle, so a particle meets its colliders in collider order.
    for (BodyColliderContacts& body : _bodyColliders) SolveColliderContacts(body, invH, allowance);
    if (!_colliderImpulses) return;
    // What the particles pushed on a collider is summed in one fixed order: collider by
    // collider, then body by body in particle order, then particle by particle.
    for (std::uint32_t ci = 0; ci < _colliders.size(); ++ci) {
        Collider& col = _colliders[ci];
        if (!col.alive || !col.settings.receivesImpulses) continue;
        for (std::size_t k = 0; k < _order.size(); ++k) {
            const BodyColliderContacts& body = _bodyColliders[k];
            const std::uint32_t first = ci ? body.contactEnd[ci - 1] : 0, last = body.contactEnd[ci];
            for (std::uint32_t n = first; n < last; ++n) {
                const glm::vec4 push = body.pushes[n];
                if (push.w == 0.0f) continue;
                const glm::vec3 j = V3(push);
                col.impulse.linear += j;
                col.impulse.angular += glm::cross(body.contacts[n].point - col.endPos, j);
            }
        }
    }
}

void ParticleSolver::SolveColliderContacts(BodyColliderContacts& body, float invH, float allowance) {
    const bool impulses = _colliderImpulses;
    if (impulses) body.pushes.resize(body.contacts.size());
    glm::vec4* const pos = _pos.data();
    for (std::size_t n = 0; n < body.contacts.size(); ++n) {
        const ColliderContact& c = body.contacts[n];
        if (impulses) body.pushes[n] = glm::vec4(0.0f);
        const std::uint32_t i = c.particle;
        const glm::vec3 x = V3(pos[i]);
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
        pos[i] += V4(corr);
        if (impulses && _colliders[c.collider].settings.receivesImpulses)
            body.pushes[n] = glm::vec4(corr * (-_rest[i].w * invH), 1.0f);
    }
}

}  // namespace jw::softbody

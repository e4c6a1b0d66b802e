#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/SolverMath.h"

namespace jw::softbody {

using namespace solver;

float ParticleSolver::DriftWide() const {
    float moved2 = 0.0f;
    for (std::uint32_t slot : _order) moved2 = std::max(moved2, _actors[slot].driftWide2);
    return std::sqrt(moved2);
}

float ParticleSolver::DriftList() const {
    float moved2 = 0.0f;
    for (std::uint32_t slot : _order) moved2 = std::max(moved2, _actors[slot].driftList2);
    return std::sqrt(moved2);
}

void ParticleSolver::MeasureDrift(Actor& a) {
    const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
    auto measure = [&](const std::vector<glm::vec4>& from) {
        float moved2 = 0.0f;
        if (from.size() < end) return moved2;
        for (std::uint32_t i = begin; i < end; ++i) moved2 = std::max(moved2, Distance2(_pos[i], from[i]));
        return moved2;
    };
    if (_wideValid) a.driftWide2 = measure(_widePos);
    if (_listValid) a.driftList2 = measure(_listPos);
}

void ParticleSolver::FilterPairs(float margin) {
    // Every candidate is written and the write position moves on only for a kept pair, into a
    // scratch buffer that only ever grows.
    if (_pairScratch.size() < _widePairs.size()) _pairScratch.resize(_widePairs.size());
    const glm::vec4* pos = _pos.data();
    const float* radius = _radius.data();
    ParticlePair* out = _pairScratch.data();
    std::size_t n = 0;
    for (const ParticlePair& pr : _widePairs) {
        const glm::vec4 a = pos[pr.a], b = pos[pr.b];
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        const float reach = radius[pr.a] + radius[pr.b] + margin;
        out[n] = pr;
        n += dx * dx + dy * dy + dz * dz < reach * reach;
    }
    _pairs.assign(out, out + n);
    // What the solver needs of each kept pair besides the particles' motion, so a pass reads it
    // in order instead of gathering it.
    _pairReach.resize(n);
    _pairFriction.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        _pairReach[k] = radius[out[k].a] + radius[out[k].b];
        _pairFriction[k] = 0.5f * (_friction[out[k].a] + _friction[out[k].b]);
    }
}

void ParticleSolver::FindParticlePairs(float margin) {
    _widePairs.clear();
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
                    margin, _widePairs);
    for (ParticlePair& pr : _widePairs) {
        pr.a = _zoneIndex[pr.a];
        pr.b = _zoneIndex[pr.b];
    }
}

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
            Bounds(c.shape.LocalMin(), c.shape.LocalMax(), glm::mix(c.fromPos, c.toPos, t), glm::slerp(c.fromRot, c.toRot, t), lo, hi);
            boxMin = glm::min(boxMin, lo);
            boxMax = glm::max(boxMax, hi);
        }
        boxMin -= glm::vec3(reach);
        boxMax += glm::vec3(reach);
        for (std::uint32_t slot : _order) {
            const Actor& a = _actors[slot];
            if (!a.settings.kinematic && !a.asleep && Overlap(_stepBounds[2 * slot], _stepBounds[2 * slot + 1], boxMin, boxMax)) {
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
                for (std::uint32_t i = a.particles.first; i < a.particles.first + a.particles.count; ++i) test(i, friction);
            }
        }
    }
}

void ParticleSolver::PickSolvedPairs() {
    // Pairs of two asleep (or kinematic) particles cannot move either; when bodies sleep, the
    // passes run over the others only.
    _solvedAll = true;
    for (std::uint32_t slot : _order) _solvedAll = _solvedAll && !_actors[slot].asleep;
    _solved.clear();
    if (_solvedAll) return;
    for (std::size_t k = 0; k < _pairs.size(); ++k) {
        if (_stepInvMass[_pairs[k].a] + _stepInvMass[_pairs[k].b] > 0.0f) _solved.push_back(static_cast<std::uint32_t>(k));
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
    const std::size_t count = _solvedAll ? _pairs.size() : _solved.size();
    const bool backwards = (_passCount++ & 1u) != 0;
    for (std::size_t kk = 0; kk < count; ++kk) {
        const std::size_t at = backwards ? count - 1 - kk : kk;
        const std::size_t k = _solvedAll ? at : _solved[at];
        const ParticlePair& pr = _pairs[k];
        const std::uint32_t a = pr.a, b = pr.b;
        const glm::vec3 xa = V3(_pos[a]), xb = V3(_pos[b]);
        const float rr = _pairReach[k];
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
            const float mu = _pairFriction[k];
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

}  // namespace jw::softbody

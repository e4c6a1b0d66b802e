#include "engine/softbody/PairCache.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/SolverMath.h"

namespace jw::softbody {

using solver::Distance2;

void PairCache::Clear() {
    _pairs.clear();
    _pairReach.clear();
    _pairFriction.clear();
    _solved.clear();
    _solvedAll = true;
    Invalidate();
}

void PairCache::BeginStep(std::size_t bodyCount, float maxRadius, float margin) {
    _driftWide2.resize(bodyCount, 0.0f);
    _driftList2.resize(bodyCount, 0.0f);
    _maxRadius = maxRadius;
    _margin = margin;
    _skin = kSkin * maxRadius;
    _wideSkin = kWideSkin * maxRadius;
}

void PairCache::MeasureDrift(std::size_t body, std::span<const glm::vec4> positions, std::uint32_t first,
                             std::uint32_t count) {
    const std::uint32_t end = first + count;
    auto measure = [&](const std::vector<glm::vec4>& from) {
        float moved2 = 0.0f;
        if (from.size() < end) return moved2;
        for (std::uint32_t i = first; i < end; ++i) moved2 = std::max(moved2, Distance2(positions[i], from[i]));
        return moved2;
    };
    if (_wideValid) _driftWide2[body] = measure(_widePos);
    if (_listValid) _driftList2[body] = measure(_listPos);
}

float PairCache::DriftWide() const {
    float moved2 = 0.0f;
    for (float d2 : _driftWide2) moved2 = std::max(moved2, d2);
    return std::sqrt(moved2);
}

float PairCache::DriftList() const {
    float moved2 = 0.0f;
    for (float d2 : _driftList2) moved2 = std::max(moved2, d2);
    return std::sqrt(moved2);
}

void PairCache::CheckStepTravel(float travel) {
    if (_wideValid && DriftWide() + travel > 0.5f * _wideSkin) _wideValid = false;
    if (!_wideValid || (_listValid && DriftList() + travel > 0.5f * _skin)) _listValid = false;
}

void PairCache::Refresh(const PairInputs& in, bool firstSubstep) {
    _builtWide = _builtList = false;
    if (!_wideValid) {
        Search(in, _margin + _wideSkin);
        _wideValid = _builtWide = true;
        _listValid = false;
    }
    if (!_listValid) {
        Filter(in, _margin + _skin);
        _listValid = _builtList = true;
    }
    if (_builtList || firstSubstep) PickSolved(in);
}

DriftProbe PairCache::Probe(std::size_t particleCount) {
    DriftProbe probe;
    if (!_builtWide && _widePos.size() == particleCount) probe.wideFrom = _widePos.data();
    if (!_builtList && _listPos.size() == particleCount) probe.listFrom = _listPos.data();
    probe.wide2 = _driftWide2.data();
    probe.list2 = _driftList2.data();
    if (_builtWide) {
        _widePos.resize(particleCount);
        probe.wideTo = _widePos.data();
    }
    if (_builtList) {
        _listPos.resize(particleCount);
        probe.listTo = _listPos.data();
    }
    return probe;
}

void PairCache::EndSubstep() {
    if (_builtWide) {
        std::fill(_driftWide2.begin(), _driftWide2.end(), 0.0f);
    } else if (DriftWide() > 0.5f * _wideSkin) {
        _wideValid = false;
    }
    if (_builtList) {
        std::fill(_driftList2.begin(), _driftList2.end(), 0.0f);
    } else if (DriftList() > 0.5f * _skin) {
        _listValid = false;
    }
}

void PairCache::Filter(const PairInputs& in, float margin) {
    // Every candidate is written and the write position moves on only for a kept pair, into a
    // scratch buffer that only ever grows.
    if (_pairScratch.size() < _widePairs.size()) _pairScratch.resize(_widePairs.size());
    const glm::vec4* pos = in.positions.data();
    const float* radius = in.radii.data();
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
    // What the passes need of each kept pair besides the particles' motion, so a pass reads it
    // in order instead of gathering it.
    _pairReach.resize(n);
    _pairFriction.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        _pairReach[k] = radius[out[k].a] + radius[out[k].b];
        _pairFriction[k] = 0.5f * (in.friction[out[k].a] + in.friction[out[k].b]);
    }
}

void PairCache::Search(const PairInputs& in, float margin) {
    _widePairs.clear();
    ++_searches;
    const std::span<const PairBody> bodies = in.bodies;
    // Bodies whose bounds come within the margin of each other, by sweeping along x. Ties are
    // broken by group so the order is reproducible.
    _sweep.resize(bodies.size());
    for (std::uint32_t k = 0; k < bodies.size(); ++k) _sweep[k] = k;
    std::sort(_sweep.begin(), _sweep.end(), [&](std::uint32_t a, std::uint32_t b) {
        const float ax = bodies[a].boxMin.x, bx = bodies[b].boxMin.x;
        return ax < bx || (ax == bx && bodies[a].group < bodies[b].group);
    });
    _overlaps.clear();
    for (std::size_t i = 0; i < _sweep.size(); ++i) {
        const PairBody& a = bodies[_sweep[i]];
        if (a.count == 0) continue;
        for (std::size_t j = i + 1; j < _sweep.size(); ++j) {
            const PairBody& b = bodies[_sweep[j]];
            if (b.boxMin.x > a.boxMax.x + margin) break;
            if (b.count == 0 || (a.kinematic && b.kinematic)) continue;
            if (a.boxMin.y > b.boxMax.y + margin || b.boxMin.y > a.boxMax.y + margin ||
                a.boxMin.z > b.boxMax.z + margin || b.boxMin.z > a.boxMax.z + margin)
                continue;
            _overlaps.emplace_back(_sweep[i], _sweep[j]);
            _overlaps.emplace_back(_sweep[j], _sweep[i]);
        }
    }
    if (_overlaps.empty()) return;
    std::sort(_overlaps.begin(), _overlaps.end());
    _neighbourStart.assign(bodies.size() + 1, 0);
    for (const auto& o : _overlaps) ++_neighbourStart[o.first + 1];
    for (std::size_t i = 1; i < _neighbourStart.size(); ++i) _neighbourStart[i] += _neighbourStart[i - 1];
    _neighbours.resize(_overlaps.size());
    for (std::size_t i = 0; i < _overlaps.size(); ++i) _neighbours[i] = _overlaps[i].second;

    _zonePos.clear();
    _zoneRadius.clear();
    _zoneGroup.clear();
    _zoneIndex.clear();
    for (std::uint32_t k = 0; k < bodies.size(); ++k) {
        const std::uint32_t nb = _neighbourStart[k], ne = _neighbourStart[k + 1];
        if (nb == ne) continue;
        const PairBody& a = bodies[k];
        for (std::uint32_t i = a.first; i < a.first + a.count; ++i) {
            const glm::vec4 p = in.positions[i];
            const float reach = in.radii[i] + margin;
            bool inside = false;
            for (std::uint32_t n = nb; n < ne && !inside; ++n) {
                const PairBody& b = bodies[_neighbours[n]];
                inside = p.x >= b.boxMin.x - reach && p.x <= b.boxMax.x + reach && p.y >= b.boxMin.y - reach &&
                         p.y <= b.boxMax.y + reach && p.z >= b.boxMin.z - reach && p.z <= b.boxMax.z + reach;
            }
            if (!inside) continue;
            _zonePos.push_back(p);
            _zoneRadius.push_back(in.radii[i]);
            _zoneGroup.push_back(a.group);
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

void PairCache::PickSolved(const PairInputs& in) {
    // Pairs of two asleep (or kinematic) particles cannot move either; when bodies sleep, the
    // passes run over the others only.
    _solvedAll = in.allAwake;
    _solved.clear();
    if (_solvedAll) return;
    for (std::size_t k = 0; k < _pairs.size(); ++k) {
        if (in.stepInvMass[_pairs[k].a] + in.stepInvMass[_pairs[k].b] > 0.0f)
            _solved.push_back(static_cast<std::uint32_t>(k));
    }
}

}  // namespace jw::softbody

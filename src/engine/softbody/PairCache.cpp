#include "engine/softbody/PairCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/softbody/PairCache.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/softbody/SolverMath.h"

// The broad phase's particle test is compiled once per instruction set Highway targets here (one
// for a static build such as the web's), picked at run time once per body.
HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Appends to near each particle of [first, first + count) that comes within its radius and the
// margin of any of m boxes, laid out as six rows of m (min x, y, z, then max x, y, z) and padded
// with empty boxes to a multiple of four; four boxes at a time (one where there are no vectors).
void AppendNearParticles(const float* bounds, std::uint32_t m, const glm::vec4* positions, const float* radii,
                         std::uint32_t first, std::uint32_t count, float margin, std::vector<std::uint32_t>& near) {
    const hn::CappedTag<float, 4> d;
    const std::uint32_t lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const float *const minX = bounds, *const minY = minX + m, *const minZ = minY + m, *const maxX = minZ + m,
                       *const maxY = maxX + m, *const maxZ = maxY + m;
    for (std::uint32_t i = first; i < first + count; ++i) {
        const glm::vec4 p = positions[i];
        const auto px = hn::Set(d, p.x), py = hn::Set(d, p.y), pz = hn::Set(d, p.z);
        const auto r = hn::Set(d, radii[i] + margin);
        for (std::uint32_t n = 0; n < m; n += lanes) {
            auto in = hn::Ge(px, hn::Sub(hn::LoadU(d, minX + n), r));
            in = hn::And(in, hn::Le(px, hn::Add(hn::LoadU(d, maxX + n), r)));
            in = hn::And(in, hn::Ge(py, hn::Sub(hn::LoadU(d, minY + n), r)));
            in = hn::And(in, hn::Le(py, hn::Add(hn::LoadU(d, maxY + n), r)));
            in = hn::And(in, hn::Ge(pz, hn::Sub(hn::LoadU(d, minZ + n), r)));
            in = hn::And(in, hn::Le(pz, hn::Add(hn::LoadU(d, maxZ + n), r)));
            if (!hn::AllFalse(d, in)) {
                near.push_back(i);
                break;
            }
        }
    }
}

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

HWY_EXPORT(AppendNearParticles);

using solver::Distance2;

void PairCache::Clear() {
    _pairCount = 0;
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
    // Into buffers that only ever grow; what the passes need of each kept pair besides the
    // particles' motion is written beside it, so a pass reads it in order instead of gathering it.
    const std::size_t room = _widePairs.size();
    if (_pairs.size() < room) {
        _pairs.resize(room);
        _pairReach.resize(room);
        _pairFriction.resize(room);
    }
    // Every candidate is written and the write position moves on only for a kept pair.
    const glm::vec4* pos = in.positions.data();
    const float* radius = in.radii.data();
    const float* friction = in.friction.data();
    ParticlePair* out = _pairs.data();
    float* reach = _pairReach.data();
    float* meanFriction = _pairFriction.data();
    std::size_t n = 0;
    for (const ParticlePair pr : _widePairs) {
        const glm::vec4 a = pos[pr.a], b = pos[pr.b];
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        const float sum = radius[pr.a] + radius[pr.b];
        const float r = sum + margin;
        out[n] = pr;
        reach[n] = sum;
        meanFriction[n] = 0.5f * (friction[pr.a] + friction[pr.b]);
        n += dx * dx + dy * dy + dz * dz < r * r;
    }
    _pairCount = n;
}

void PairCache::Search(const PairInputs& in, float margin) {
    _widePairs = {};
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

    _zoneGroup.clear();
    _zoneIndex.clear();
    for (std::uint32_t k = 0; k < bodies.size(); ++k) {
        const std::uint32_t nb = _neighbourStart[k], ne = _neighbourStart[k + 1];
        if (nb == ne) continue;
        // The neighbours' bounds side by side, so that each particle is tested against four of
        // them at once rather than one after the other; padded to a multiple of four with boxes
        // that hold nothing.
        const std::uint32_t m = (ne - nb + 3) & ~3u;
        _nearBounds.resize(6 * static_cast<std::size_t>(m));
        float* const minX = _nearBounds.data();
        float *const minY = minX + m, *const minZ = minY + m, *const maxX = minZ + m, *const maxY = maxX + m,
                     *const maxZ = maxY + m;
        constexpr float kInf = std::numeric_limits<float>::infinity();
        for (std::uint32_t n = 0; n < m; ++n) {
            const bool real = nb + n < ne;
            const glm::vec3 lo = real ? bodies[_neighbours[nb + n]].boxMin : glm::vec3(kInf);
            const glm::vec3 hi = real ? bodies[_neighbours[nb + n]].boxMax : glm::vec3(-kInf);
            minX[n] = lo.x;
            minY[n] = lo.y;
            minZ[n] = lo.z;
            maxX[n] = hi.x;
            maxY[n] = hi.y;
            maxZ[n] = hi.z;
        }
        const PairBody& a = bodies[k];
        HWY_DYNAMIC_DISPATCH(AppendNearParticles)
        (minX, m, in.positions.data(), in.radii.data(), a.first, a.count, margin, _zoneIndex);
        _zoneGroup.resize(_zoneIndex.size(), a.group);
    }
    PairQuery q;
    q.positions = in.positions.data();
    q.radius = in.radii.data();
    q.groups = _zoneGroup.data();
    q.ids = _zoneIndex.data();
    q.count = _zoneIndex.size();
    q.cellSize = 2.0f * _maxRadius + margin;
    q.margin = margin;
    _widePairs = _hash.FindPairs(q, in.pool);
}

void PairCache::PickSolved(const PairInputs& in) {
    // Pairs of two asleep (or kinematic) particles cannot move either; when bodies sleep, the
    // passes run over the others only.
    _solvedAll = in.allAwake;
    _solved.clear();
    if (_solvedAll) return;
    for (std::size_t k = 0; k < _pairCount; ++k) {
        if (in.stepInvMass[_pairs[k].a] + in.stepInvMass[_pairs[k].b] > 0.0f)
            _solved.push_back(static_cast<std::uint32_t>(k));
    }
}

}  // namespace jw::softbody
#endif  // HWY_ONCE

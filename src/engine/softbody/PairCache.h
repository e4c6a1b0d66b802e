#pragma once
// The particle pairs the contact passes solve, kept across substeps and steps while nothing moves
// far. Two lists: the wide list holds every pair of particles of different bodies within the
// contact reach plus a wide skin, found by the grid where the particles were when it was taken;
// the narrow list, the one solved, is filtered from it with a narrow skin. Each list is kept while
// every particle stays within half its skin of where the list was taken, so no pair within reach
// is ever missing. A loaded pile whose particles jitter only refilters the narrow list, a pass
// over the wide list instead of a neighbour search; a resting pile keeps both for as long as it
// rests.
//
// The cache follows the solver's bodies by their place in its body order; how far each body's
// particles have drifted is measured by the solver (MeasureDrift, or on the way through the
// velocity update with a DriftProbe) and judged here.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/softbody/SpatialHash.h"

namespace jw::softbody {

// A body as the neighbour search sees it: its particles and the bounds they sweep this substep
// (radius included).
struct PairBody {
    glm::vec3 boxMin{0.0f}, boxMax{0.0f};
    std::uint32_t first = 0, count = 0;
    std::int32_t group = 0;  // distinct per body; ties in the sweep are broken by it
    bool kinematic = false;  // two kinematic bodies never touch
};

// What a refresh reads of the particles, per particle in the solver's arrays.
struct PairInputs {
    std::span<const glm::vec4> positions;
    std::span<const float> radii, friction;
    std::span<const float> stepInvMass;  // this step's: zero for asleep and kinematic particles
    std::span<const PairBody> bodies;    // in body order; read only when a search is due
    bool allAwake = true;
    WorkerPool* pool = nullptr;  // threads for the search, if any
};

// The narrow list as the passes read it.
struct PairView {
    std::span<const ParticlePair> pairs;
    std::span<const float> reach;           // per pair: sum of the radii
    std::span<const float> friction;        // per pair: mean of the two particles'
    std::span<const std::uint32_t> solved;  // the pairs the passes solve, unless solveAll
    bool solveAll = true;
};

// Where the particles were when each list was taken, for the velocity update to measure each
// body's drift on its way: null for a list taken this substep (it has none yet).
struct DriftProbe {
    const glm::vec4* wideFrom = nullptr;
    const glm::vec4* listFrom = nullptr;
    float* wide2 = nullptr;  // per body: squared distance its furthest particle has drifted
    float* list2 = nullptr;
    // For a list taken this substep: where the particles' places go, every body writing its own;
    // null otherwise.
    glm::vec4* wideTo = nullptr;
    glm::vec4* listTo = nullptr;
};

class PairCache {
public:
    // Extra reach of the lists, in particle radii.
    static constexpr float kSkin = 1.8f;
    static constexpr float kWideSkin = 3.0f;

    // Bodies were added or moved by hand: both lists are taken again.
    void Invalidate() { _listValid = _wideValid = false; }
    // What the narrow list holds of each pair (its friction) changed.
    void InvalidateList() { _listValid = false; }
    // A body was removed: the particle indices in the lists are stale, and nothing is solved
    // until they are taken again.
    void Clear();
    bool valid() const { return _listValid && _wideValid; }
    // How many times the wide list has been taken (the neighbour search run).
    std::uint64_t searches() const { return _searches; }

    // Start of a step over `bodyCount` bodies: the skins follow the largest particle radius;
    // `margin` is the reach beyond touching that the lists must cover.
    void BeginStep(std::size_t bodyCount, float maxRadius, float margin);
    // How far body `body`'s particles have moved since the lists were taken.
    void MeasureDrift(std::size_t body, std::span<const glm::vec4> positions, std::uint32_t first, std::uint32_t count);
    // Before the first substep: the lists must also cover the travel up to its end (each later
    // substep is checked when the one before it ends).
    void CheckStepTravel(float travel);

    // Per substep, once the positions are predicted: takes again whichever list no longer holds.
    bool searchDue() const { return !_wideValid; }
    void Refresh(const PairInputs& in, bool firstSubstep);
    PairView view() const {
        return {{_pairs.data(), _pairCount},
                {_pairReach.data(), _pairCount},
                {_pairFriction.data(), _pairCount},
                _solved,
                _solvedAll};
    }
    DriftProbe Probe(std::size_t particleCount);
    // Once the substep has settled the particles and the probe has been filled in (drifts
    // measured, and a list just taken given the places it starts from): a list that has drifted
    // past half its skin is dropped.
    void EndSubstep();

private:
    void Search(const PairInputs& in, float margin);
    void Filter(const PairInputs& in, float margin);
    void PickSolved(const PairInputs& in);
    float DriftWide() const;
    float DriftList() const;

    float _maxRadius = 0.0f, _margin = 0.0f, _skin = 0.0f, _wideSkin = 0.0f;
    bool _listValid = false, _wideValid = false;
    bool _builtWide = false, _builtList = false;  // this substep
    std::uint64_t _searches = 0;

    std::span<const ParticlePair> _widePairs;      // the search's own list
    std::vector<ParticlePair> _pairs;              // the narrow list: the first _pairCount; only ever grows
    std::vector<float> _pairReach, _pairFriction;  // per entry of _pairs
    std::size_t _pairCount = 0;
    std::vector<std::uint32_t> _solved;  // entries of _pairs the passes solve, unless _solvedAll
    bool _solvedAll = true;
    std::vector<glm::vec4> _widePos, _listPos;    // where the particles were when each list was taken
    std::vector<float> _driftWide2, _driftList2;  // per body

    // Broad phase of the search: bodies whose bounds overlap, and the particles that lie inside
    // another body's bounds (the only ones that can touch another body).
    SpatialHash _hash;
    std::vector<std::uint32_t> _sweep;
    std::vector<std::uint32_t> _neighbourStart, _neighbours;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _overlaps;
    std::vector<float> _nearBounds;  // one body's neighbours' bounds, by coordinate
    std::vector<std::int32_t> _zoneGroup;
    std::vector<std::uint32_t> _zoneIndex;
};

}  // namespace jw::softbody

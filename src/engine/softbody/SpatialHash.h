#pragma once
// Neighbour search for particles: a grid rebuilt by counting sort on every search, so the cost is
// linear in the particle count and nothing is allocated once the buffers have grown. Finds each
// close pair of particles from different groups exactly once, in an order that depends only on the
// input (the solver's determinism rests on it).
//
// Where the particles fill a compact region the grid is dense over their bounds and sorted cell by
// cell, row by row, so neighbouring cells lie next to each other in memory and the sweep stays in
// cache. Particles spread too thinly for that are hashed into buckets instead.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/softbody/WorkerPool.h"

namespace jw::softbody {

struct ParticlePair {
    std::uint32_t a;
    std::uint32_t b;
};

// The particles a search looks at: entry i < count is particle ids[i] (or i itself without ids),
// read from positions and radius at that index, and of group groups[i].
struct PairQuery {
    const glm::vec4* positions = nullptr;
    const float* radius = nullptr;
    const std::int32_t* groups = nullptr;
    const std::uint32_t* ids = nullptr;
    std::size_t count = 0;
    float cellSize = 0.0f;  // at least the largest reach
    float margin = 0.0f;
};

// The dense grid as its sweep reads it: cell (x, y, z) is (z * ny + y) * nx + x and holds the
// sorted entries [cellEnd[c], cellEnd[c + 1]); the arrays are padded past the last entry by
// kPad, so a sweep may read a whole vector from any entry.
struct DenseGrid {
    static constexpr std::size_t kPad = 16;
    const std::uint32_t* cellEnd = nullptr;
    const float *x = nullptr, *y = nullptr, *z = nullptr, *r = nullptr;
    const std::int32_t* group = nullptr;
    const std::uint32_t* id = nullptr;
    int nx = 0, ny = 0, nz = 0;
    float margin = 0.0f;
};

class SpatialHash {
public:
    // Every pair (a, b) of particles of different groups whose distance is below
    // radius[a] + radius[b] + margin, by particle id. The list is the search's own and holds until
    // the next search. With a pool, slabs of the grid are swept on its threads; the list is the
    // same whatever the thread count.
    std::span<const ParticlePair> FindPairs(const PairQuery& q, WorkerPool* pool = nullptr);

private:
    bool FindPairsDense(const PairQuery& q, WorkerPool* pool);
    void FindPairsHashed(const PairQuery& q);

    std::vector<std::uint32_t> _cellEnd;    // dense grid: like _bucketEnd, per cell
    std::vector<std::uint32_t> _bucketEnd;  // per bucket, after the sort: first entry of the bucket
    std::vector<std::uint32_t> _bucketOf;   // per particle
    std::vector<glm::vec4> _sortedPos;      // hashed search: xyz position, w radius
    std::vector<float> _sx, _sy, _sz, _sr;  // dense grid: position and radius, padded by DenseGrid::kPad
    std::vector<std::uint64_t> _sortedKey;  // packed cell coordinates
    std::vector<std::int32_t> _sortedGroup;
    std::vector<std::uint32_t> _sortedIndex;
    std::vector<ParticlePair> _out;  // the pairs found: the first _found; only ever grows
    std::size_t _found = 0;
    std::vector<std::vector<ParticlePair>> _slabOut;  // per slab of the grid, when swept on threads
    std::vector<std::size_t> _slabFound;
};

}  // namespace jw::softbody

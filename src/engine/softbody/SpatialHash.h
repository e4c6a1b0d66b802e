#pragma once
// Neighbour search for particles: a grid rebuilt by counting sort on every search, so the cost is
// linear in the particle count and nothing is allocated once the buffers have grown. Finds each
// close pair of particles from different groups exactly once, in an order that depends only on the
// input (the solver's determinism rests on it).
//
// Where the particles fill a compact region the grid is dense over their bounds and sorted cell by
// cell, row by row, so neighbouring cells lie next to each other in memory and the sweep stays in
// cache. Particles spread too thinly for that are hashed into buckets instead.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace jw::softbody {

struct ParticlePair {
    std::uint32_t a;
    std::uint32_t b;
};

class SpatialHash {
public:
    // Appends to `pairs` every pair (a, b) with group[a] != group[b] whose distance is below
    // radius[a] + radius[b] + margin. `cellSize` must be at least the largest such reach.
    void FindPairs(const glm::vec4* positions, const float* radius, const std::int32_t* group, std::size_t count,
                   float cellSize, float margin, std::vector<ParticlePair>& pairs);

private:
    bool FindPairsDense(const glm::vec4* positions, const float* radius, const std::int32_t* group, std::size_t count,
                        float cellSize, float margin, std::vector<ParticlePair>& pairs);
    void FindPairsHashed(const glm::vec4* positions, const float* radius, const std::int32_t* group, std::size_t count,
                         float cellSize, float margin, std::vector<ParticlePair>& pairs);

    std::vector<std::uint32_t> _cellEnd;    // dense grid: like _bucketEnd, per cell
    std::vector<std::uint32_t> _bucketEnd;  // per bucket, after the sort: first entry of the bucket
    std::vector<std::uint32_t> _bucketOf;   // per particle
    std::vector<glm::vec4> _sortedPos;      // hashed search: xyz position, w radius
    std::vector<float> _sx, _sy, _sz, _sr;  // dense grid: position and radius, padded by three
    std::vector<std::uint64_t> _sortedKey;  // packed cell coordinates
    std::vector<std::int32_t> _sortedGroup;
    std::vector<std::uint32_t> _sortedIndex;
    std::vector<ParticlePair> _out;  // pair scratch, only ever grows
};

}  // namespace jw::softbody

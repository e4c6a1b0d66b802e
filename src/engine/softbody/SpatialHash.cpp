#include "engine/softbody/SpatialHash.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jw::softbody {

namespace {

constexpr int kCoordLimit = 1 << 20;  // cells per axis each side of the origin before clamping

inline int CellCoord(float v, float inverseCell) {
    const float c = std::floor(v * inverseCell);
    if (!(c > -static_cast<float>(kCoordLimit))) return -kCoordLimit;
    if (!(c < static_cast<float>(kCoordLimit - 1))) return kCoordLimit - 1;
    return static_cast<int>(c);
}

inline std::uint64_t PackCell(int x, int y, int z) {
    return static_cast<std::uint64_t>(x + kCoordLimit) | (static_cast<std::uint64_t>(y + kCoordLimit) << 21) |
           (static_cast<std::uint64_t>(z + kCoordLimit) << 42);
}

inline std::uint32_t HashCell(int x, int y, int z) {
    return (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
           (static_cast<std::uint32_t>(z) * 83492791u);
}

// Half of the 26 neighbour cells: a pair of particles in two different neighbouring cells is
// seen only from the cell for which the other lies in this half.
constexpr int kHalfStencil[13][3] = {
    {1, 0, 0},  {-1, 1, 0}, {0, 1, 0}, {1, 1, 0},  {-1, -1, 1}, {0, -1, 1}, {1, -1, 1},
    {-1, 0, 1}, {0, 0, 1},  {1, 0, 1}, {-1, 1, 1}, {0, 1, 1},   {1, 1, 1},
};

}  // namespace

void SpatialHash::FindPairs(const glm::vec4* positions, const float* radius, const std::int32_t* group,
                            std::size_t count, float cellSize, float margin, std::vector<ParticlePair>& pairs) {
    if (count == 0) return;
    if (!FindPairsDense(positions, radius, group, count, cellSize, margin, pairs)) {
        FindPairsHashed(positions, radius, group, count, cellSize, margin, pairs);
    }
}

bool SpatialHash::FindPairsDense(const glm::vec4* positions, const float* radius, const std::int32_t* group,
                                 std::size_t count, float cellSize, float margin, std::vector<ParticlePair>& pairs) {
    glm::vec3 lo(positions[0]), hi(positions[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const glm::vec3 p(positions[i]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (!(lo.x > -1e6f && lo.y > -1e6f && lo.z > -1e6f && hi.x < 1e6f && hi.y < 1e6f && hi.z < 1e6f)) return false;
    // Up to eight cells per particle (or 32k): beyond that the grid costs more to clear than the
    // particles do to sort, and a grid of coarser cells (up to twice as coarse) is used, then the hash.
    const double cap = std::max<double>(32768.0, 8.0 * static_cast<double>(count));
    const glm::vec3 extent = hi - lo;
    float cell = cellSize;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const double cells = (std::floor(extent.x / cell) + 1.0) * (std::floor(extent.y / cell) + 1.0) *
                             (std::floor(extent.z / cell) + 1.0);
        if (cells <= cap) break;
        if (attempt == 3) return false;
        cell *= 1.26f;
    }
    const float inv = 1.0f / cell;
    const int nx = static_cast<int>(std::floor(extent.x * inv)) + 1;
    const int ny = static_cast<int>(std::floor(extent.y * inv)) + 1;
    const int nz = static_cast<int>(std::floor(extent.z * inv)) + 1;
    const std::size_t cells =
        static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * static_cast<std::size_t>(nz);
    auto coord = [&](float v, float origin, int n) { return std::min(static_cast<int>((v - origin) * inv), n - 1); };
    auto cellOf = [&](const glm::vec4& p) {
        return static_cast<std::uint32_t>((coord(p.z, lo.z, nz) * ny + coord(p.y, lo.y, ny)) * nx +
                                          coord(p.x, lo.x, nx));
    };

    // Stable counting sort by cell, as in the hashed version: afterwards cell c is
    // [_cellEnd[c], _cellEnd[c + 1]).
    _cellEnd.assign(cells + 2, 0);
    _bucketOf.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = cellOf(positions[i]);
        _bucketOf[i] = c;
        ++_cellEnd[c + 2];
    }
    for (std::size_t c = 2; c < cells + 2; ++c) _cellEnd[c] += _cellEnd[c - 1];
    // Coordinates, reach and group as separate arrays, so four candidates are tested at once;
    // three entries of padding let the last group of four read past the end.
    _sx.resize(count + 3);
    _sy.resize(count + 3);
    _sz.resize(count + 3);
    _sr.resize(count + 3);
    _sortedGroup.resize(count + 3);
    _sortedIndex.resize(count + 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t dst = _cellEnd[_bucketOf[i] + 1]++;
        const glm::vec4& p = positions[i];
        _sx[dst] = p.x;
        _sy[dst] = p.y;
        _sz[dst] = p.z;
        _sr[dst] = radius[i];
        _sortedGroup[dst] = group[i];
        _sortedIndex[dst] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = count; i < count + 3; ++i) {
        _sx[i] = _sy[i] = _sz[i] = _sr[i] = 0.0f;
        _sortedGroup[i] = 0;
        _sortedIndex[i] = 0;
    }

    const std::uint32_t* cellEnd = _cellEnd.data();
    const float* sx = _sx.data();
    const float* sy = _sy.data();
    const float* sz = _sz.data();
    const float* sr = _sr.data();
    const std::int32_t* sg = _sortedGroup.data();
    const std::uint32_t* si = _sortedIndex.data();
    // Branch-free inner loop: every candidate is written, and the write position only moves on
    // for a real pair; the buffer is grown before a scan so there is always room.
    std::size_t n = 0;
    auto scan = [&](std::uint32_t k, std::uint32_t begin, std::uint32_t end) {
        if (n + (end - begin) > _out.size())
            _out.resize(std::max<std::size_t>(_out.size() * 2, n + (end - begin) + 4096));
        ParticlePair* out = _out.data();
        const float kx = sx[k], ky = sy[k], kz = sz[k];
        const std::int32_t gk = sg[k];
        const std::uint32_t ik = si[k];
        const float reachK = sr[k] + margin;
        std::uint32_t t = begin;
#if defined(__SSE2__)
        // The same sums in the same order as below, four candidates at a time; hits are written
        // in candidate order, so the pairs come out exactly as from the plain loop.
        const __m128 px = _mm_set1_ps(kx), py = _mm_set1_ps(ky), pz = _mm_set1_ps(kz), pr = _mm_set1_ps(reachK);
        const __m128i pg = _mm_set1_epi32(gk);
        for (; t < end; t += 4) {
            const __m128 dx = _mm_sub_ps(px, _mm_loadu_ps(sx + t));
            const __m128 dy = _mm_sub_ps(py, _mm_loadu_ps(sy + t));
            const __m128 dz = _mm_sub_ps(pz, _mm_loadu_ps(sz + t));
            const __m128 reach = _mm_add_ps(pr, _mm_loadu_ps(sr + t));
            const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
            const __m128 close = _mm_cmplt_ps(d2, _mm_mul_ps(reach, reach));
            const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sg + t)), pg);
            int hits = _mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(same), close));
            const std::uint32_t left = end - t;
            if (left < 4) hits &= (1 << left) - 1;
            while (hits) {
                const int lane = __builtin_ctz(static_cast<unsigned>(hits));
                out[n++] = {ik, si[t + static_cast<std::uint32_t>(lane)]};
                hits &= hits - 1;
            }
        }
#endif
        for (; t < end; ++t) {
            const float dx = kx - sx[t], dy = ky - sy[t], dz = kz - sz[t];
            const float reach = reachK + sr[t];
            const bool hit = (sg[t] != gk) & (dx * dx + dy * dy + dz * dz < reach * reach);
            out[n] = {ik, si[t]};
            n += hit;
        }
    };
    // Sweep cell by cell. Of the 26 neighbours only the later half is visited: the next cell in
    // the row, the row above (three cells), and the three rows of the next slice.
    for (int z = 0; z < nz; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) {
                const std::uint32_t c = static_cast<std::uint32_t>((z * ny + y) * nx + x);
                const std::uint32_t begin = cellEnd[c], end = cellEnd[c + 1];
                if (begin == end) continue;
                const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, nx - 1);
                std::uint32_t rows[5][2];
                int nrows = 0;
                if (x + 1 < nx) {
                    rows[nrows][0] = cellEnd[c + 1];
                    rows[nrows][1] = cellEnd[c + 2];
                    ++nrows;
                }
                if (y + 1 < ny) {
                    const std::uint32_t r = static_cast<std::uint32_t>((z * ny + y + 1) * nx);
                    rows[nrows][0] = cellEnd[r + x0];
                    rows[nrows][1] = cellEnd[r + x1 + 1];
                    ++nrows;
                }
                if (z + 1 < nz) {
                    for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, ny - 1); ++yy) {
                        const std::uint32_t r = static_cast<std::uint32_t>(((z + 1) * ny + yy) * nx);
                        rows[nrows][0] = cellEnd[r + x0];
                        rows[nrows][1] = cellEnd[r + x1 + 1];
                        ++nrows;
                    }
                }
                for (std::uint32_t k = begin; k < end; ++k) {
                    scan(k, k + 1, end);
                    for (int r = 0; r < nrows; ++r) scan(k, rows[r][0], rows[r][1]);
                }
            }
        }
    }
    pairs.insert(pairs.end(), _out.begin(), _out.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

void SpatialHash::FindPairsHashed(const glm::vec4* positions, const float* radius, const std::int32_t* group,
                                  std::size_t count, float cellSize, float margin, std::vector<ParticlePair>& pairs) {
    std::size_t tableSize = 64;
    while (tableSize < count * 2) tableSize <<= 1;
    const std::uint32_t mask = static_cast<std::uint32_t>(tableSize - 1);
    const float inverseCell = 1.0f / cellSize;

    // Counting sort by bucket. _bucketEnd[b + 1] first counts, then becomes the start of bucket b,
    // then (used as the scatter cursor) its end; so afterwards bucket b is [_bucketEnd[b], _bucketEnd[b + 1]).
    _bucketEnd.assign(tableSize + 2, 0);
    _bucketOf.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4& p = positions[i];
        const std::uint32_t b =
            HashCell(CellCoord(p.x, inverseCell), CellCoord(p.y, inverseCell), CellCoord(p.z, inverseCell)) & mask;
        _bucketOf[i] = b;
        ++_bucketEnd[b + 2];
    }
    for (std::size_t b = 2; b < tableSize + 2; ++b) _bucketEnd[b] += _bucketEnd[b - 1];
    _sortedPos.resize(count);
    _sortedKey.resize(count);
    _sortedGroup.resize(count);
    _sortedIndex.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t dst = _bucketEnd[_bucketOf[i] + 1]++;
        const glm::vec4& p = positions[i];
        _sortedPos[dst] = glm::vec4(p.x, p.y, p.z, radius[i]);
        _sortedKey[dst] =
            PackCell(CellCoord(p.x, inverseCell), CellCoord(p.y, inverseCell), CellCoord(p.z, inverseCell));
        _sortedGroup[dst] = group[i];
        _sortedIndex[dst] = static_cast<std::uint32_t>(i);
    }

    struct Range {
        std::uint32_t begin, end;
        std::uint64_t key;
    };
    Range ranges[13];
    std::uint64_t cachedKey = ~std::uint64_t{0};
    const std::uint32_t* bucketEnd = _bucketEnd.data();

    for (std::uint32_t k = 0; k < count; ++k) {
        const glm::vec4 pk = _sortedPos[k];
        const std::uint64_t key = _sortedKey[k];
        const std::int32_t gk = _sortedGroup[k];
        const int cx = CellCoord(pk.x, inverseCell);
        const int cy = CellCoord(pk.y, inverseCell);
        const int cz = CellCoord(pk.z, inverseCell);
        if (key != cachedKey) {
            cachedKey = key;
            for (int o = 0; o < 13; ++o) {
                const int x = cx + kHalfStencil[o][0], y = cy + kHalfStencil[o][1], z = cz + kHalfStencil[o][2];
                const std::uint32_t b = HashCell(x, y, z) & mask;
                ranges[o] = {bucketEnd[b], bucketEnd[b + 1], PackCell(x, y, z)};
            }
        }
        const float reachK = pk.w + margin;
        auto test = [&](std::uint32_t t) {
            if (_sortedGroup[t] == gk) return;
            const glm::vec4 pt = _sortedPos[t];
            const float dx = pk.x - pt.x, dy = pk.y - pt.y, dz = pk.z - pt.z;
            const float reach = reachK + pt.w;
            if (dx * dx + dy * dy + dz * dz < reach * reach) pairs.push_back({_sortedIndex[k], _sortedIndex[t]});
        };
        // Own cell: only later entries, so each pair inside a cell is seen once.
        const std::uint32_t ownEnd = bucketEnd[_bucketOf[_sortedIndex[k]] + 1];
        for (std::uint32_t t = k + 1; t < ownEnd; ++t) {
            if (_sortedKey[t] == key) test(t);
        }
        for (const Range& r : ranges) {
            for (std::uint32_t t = r.begin; t < r.end; ++t) {
                if (_sortedKey[t] == r.key) test(t);
            }
        }
    }
}

}  // namespace jw::softbody

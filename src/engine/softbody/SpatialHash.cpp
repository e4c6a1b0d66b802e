// The dense grid's sweep is compiled once per instruction set Highway targets on this platform
// (one for a static build such as the web's), picked at run time by what the processor has.
#include "engine/softbody/SpatialHash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/softbody/SpatialHash.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Appends to out (from n on; room for every candidate and a vector more is made beforehand) each
// entry t of [begin, end) of another group within reach of entry k, in entry order. The sums are
// the plain loop's, in its order, a vector of candidates at a time; lanes past `end` are read
// (the arrays are padded) and dropped. Where packing a vector's 32-bit lanes is one instruction
// (AVX-512), the hit ids are packed, widened to pairs and stored whole rather than picked out one
// by one: how many a vector holds is anyone's guess, and a branch on it is mostly wrong. Elsewhere
// packing goes through a table and costs more than the few hits a vector has.
HWY_INLINE std::size_t ScanRange(const DenseGrid& g, std::uint32_t k, std::uint32_t begin, std::uint32_t end,
                                 ParticlePair* out, std::size_t n) {
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    static_assert(HWY_MAX_BYTES / sizeof(float) <= DenseGrid::kPad, "the grid's padding must hold a vector");
    const std::uint32_t lanes = static_cast<std::uint32_t>(hn::Lanes(df));
    const auto px = hn::Set(df, g.x[k]), py = hn::Set(df, g.y[k]), pz = hn::Set(df, g.z[k]);
    const auto pr = hn::Set(df, g.r[k] + g.margin);
    const auto pg = hn::Set(di, g.group[k]);
    const std::uint32_t ik = g.id[k];
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    // A pair is (a, b) in memory, so as a 64-bit lane it is a + (b << 32).
    static_assert(sizeof(ParticlePair) == sizeof(std::uint64_t));
    const hn::RebindToUnsigned<decltype(df)> du;
    const hn::Half<decltype(du)> dh;
    const hn::Repartition<std::uint64_t, decltype(du)> dp;
    const auto first = hn::Set(dp, ik);
    const std::size_t half = hn::Lanes(dp);
#endif
    for (std::uint32_t t = begin; t < end; t += lanes) {
        const auto dx = hn::Sub(px, hn::LoadU(df, g.x + t));
        const auto dy = hn::Sub(py, hn::LoadU(df, g.y + t));
        const auto dz = hn::Sub(pz, hn::LoadU(df, g.z + t));
        const auto reach = hn::Add(pr, hn::LoadU(df, g.r + t));
        const auto d2 = hn::Add(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), hn::Mul(dz, dz));
        auto hit =
            hn::And(hn::Lt(d2, hn::Mul(reach, reach)), hn::RebindMask(df, hn::Ne(hn::LoadU(di, g.group + t), pg)));
        if (end - t < lanes) hit = hn::And(hit, hn::FirstN(df, end - t));
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
        const auto ids = hn::Compress(hn::LoadU(du, g.id + t), hn::RebindMask(du, hit));
        const auto lo = hn::Or(hn::ShiftLeft<32>(hn::PromoteTo(dp, hn::LowerHalf(dh, ids))), first);
        const auto hi = hn::Or(hn::ShiftLeft<32>(hn::PromoteTo(dp, hn::UpperHalf(dh, ids))), first);
        std::uint32_t* const to = &out[n].a;
        hn::StoreU(hn::BitCast(du, lo), du, to);
        hn::StoreU(hn::BitCast(du, hi), du, to + 2 * half);
        n += hn::CountTrue(df, hit);
#else
        if (hn::AllFalse(df, hit)) continue;
        std::uint8_t bytes[8] = {};
        hn::StoreMaskBits(df, hit, bytes);
        std::uint64_t bits;
        std::memcpy(&bits, bytes, sizeof bits);
        while (bits) {
            out[n++] = {ik, g.id[t + static_cast<std::uint32_t>(__builtin_ctzll(bits))]};
            bits &= bits - 1;
        }
#endif
    }
    return n;
}

// The pairs of slices [z0, z1) of the grid, appended to out from n on; returns the new count.
// Cell by cell; of the 26 neighbours only the later half is visited: the next cell in the row,
// the row above (three cells), and the three rows of the next slice.
std::size_t SweepDenseGrid(const DenseGrid& g, int z0, int z1, std::vector<ParticlePair>& out, std::size_t n) {
    const int nx = g.nx, ny = g.ny, nz = g.nz;
    const std::uint32_t* cellEnd = g.cellEnd;
    for (int z = z0; z < z1; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) {
                const std::uint32_t c = static_cast<std::uint32_t>((z * ny + y) * nx + x);
                const std::uint32_t begin = cellEnd[c], end = cellEnd[c + 1];
                if (begin == end) continue;
                const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, nx - 1);
                std::uint32_t rows[5][2];
                int nrows = 0;
                std::uint32_t candidates = 0;
                auto addRow = [&](std::uint32_t rowBegin, std::uint32_t rowEnd) {
                    rows[nrows][0] = rowBegin;
                    rows[nrows][1] = rowEnd;
                    candidates += rowEnd - rowBegin;
                    ++nrows;
                };
                if (x + 1 < nx) addRow(cellEnd[c + 1], cellEnd[c + 2]);
                if (y + 1 < ny) {
                    const std::uint32_t r = static_cast<std::uint32_t>((z * ny + y + 1) * nx);
                    addRow(cellEnd[r + x0], cellEnd[r + x1 + 1]);
                }
                if (z + 1 < nz) {
                    for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, ny - 1); ++yy) {
                        const std::uint32_t r = static_cast<std::uint32_t>(((z + 1) * ny + yy) * nx);
                        addRow(cellEnd[r + x0], cellEnd[r + x1 + 1]);
                    }
                }
                for (std::uint32_t k = begin; k < end; ++k) {
                    // Room for every candidate of this particle, so the scans never check.
                    const std::size_t room = (end - k - 1) + candidates + DenseGrid::kPad;
                    if (n + room > out.size()) out.resize(std::max<std::size_t>(out.size() * 2, n + room + 4096));
                    ParticlePair* o = out.data();
                    n = ScanRange(g, k, k + 1, end, o, n);
                    for (int r = 0; r < nrows; ++r) n = ScanRange(g, k, rows[r][0], rows[r][1], o, n);
                }
            }
        }
    }
    return n;
}

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

HWY_EXPORT(SweepDenseGrid);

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

std::span<const ParticlePair> SpatialHash::FindPairs(const PairQuery& q, WorkerPool* pool) {
    _found = 0;
    if (q.count > 0 && !FindPairsDense(q, pool)) FindPairsHashed(q);
    return {_out.data(), _found};
}

bool SpatialHash::FindPairsDense(const PairQuery& q, WorkerPool* pool) {
    const std::size_t count = q.count;
    auto at = [&](std::size_t i) { return q.ids ? q.ids[i] : static_cast<std::uint32_t>(i); };
    glm::vec3 lo(q.positions[at(0)]), hi = lo;
    for (std::size_t i = 1; i < count; ++i) {
        const glm::vec3 p(q.positions[at(i)]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (!(lo.x > -1e6f && lo.y > -1e6f && lo.z > -1e6f && hi.x < 1e6f && hi.y < 1e6f && hi.z < 1e6f)) return false;
    // Up to eight cells per particle (or 32k): beyond that the grid costs more to clear than the
    // particles do to sort, and a grid of coarser cells (up to twice as coarse) is used, then the hash.
    const double cap = std::max<double>(32768.0, 8.0 * static_cast<double>(count));
    const glm::vec3 extent = hi - lo;
    float cell = q.cellSize;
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
        const std::uint32_t c = cellOf(q.positions[at(i)]);
        _bucketOf[i] = c;
        ++_cellEnd[c + 2];
    }
    for (std::size_t c = 2; c < cells + 2; ++c) _cellEnd[c] += _cellEnd[c - 1];
    // Coordinates, reach, group and id as separate arrays, so a vector of candidates is tested at
    // once; the padding lets the last vector read past the end.
    const std::size_t padded = count + DenseGrid::kPad;
    _sx.resize(padded);
    _sy.resize(padded);
    _sz.resize(padded);
    _sr.resize(padded);
    _sortedGroup.resize(padded);
    _sortedIndex.resize(padded);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t dst = _cellEnd[_bucketOf[i] + 1]++;
        const std::uint32_t id = at(i);
        const glm::vec4& p = q.positions[id];
        _sx[dst] = p.x;
        _sy[dst] = p.y;
        _sz[dst] = p.z;
        _sr[dst] = q.radius[id];
        _sortedGroup[dst] = q.groups[i];
        _sortedIndex[dst] = id;
    }
    for (std::size_t i = count; i < padded; ++i) {
        _sx[i] = _sy[i] = _sz[i] = _sr[i] = 0.0f;
        _sortedGroup[i] = 0;
        _sortedIndex[i] = 0;
    }

    DenseGrid g;
    g.cellEnd = _cellEnd.data();
    g.x = _sx.data();
    g.y = _sy.data();
    g.z = _sz.data();
    g.r = _sr.data();
    g.group = _sortedGroup.data();
    g.id = _sortedIndex.data();
    g.nx = nx;
    g.ny = ny;
    g.nz = nz;
    g.margin = q.margin;
    const int threads = pool ? pool->threads() : 1;
    if (threads == 1 || nz < 2) {
        _found = HWY_DYNAMIC_DISPATCH(SweepDenseGrid)(g, 0, nz, _out, 0);
        return true;
    }
    // Slabs of slices, a few per thread so that a crowded slab does not hold up the rest, each
    // swept into its own buffer; joined in slab order they are the list one sweep over the whole
    // grid gives, however they were cut.
    const std::size_t slabs = static_cast<std::size_t>(std::min(nz, 4 * threads));
    _slabOut.resize(slabs);
    _slabFound.resize(slabs);
    pool->ParallelFor(slabs, 1, [&](std::size_t s) {
        const int z0 = static_cast<int>(static_cast<std::size_t>(nz) * s / slabs);
        const int z1 = static_cast<int>(static_cast<std::size_t>(nz) * (s + 1) / slabs);
        _slabFound[s] = HWY_DYNAMIC_DISPATCH(SweepDenseGrid)(g, z0, z1, _slabOut[s], 0);
    });
    std::size_t total = 0;
    for (std::size_t found : _slabFound) total += found;
    if (_out.size() < total) _out.resize(total);
    for (std::size_t s = 0; s < slabs; ++s) {
        std::copy_n(_slabOut[s].begin(), _slabFound[s], _out.begin() + static_cast<std::ptrdiff_t>(_found));
        _found += _slabFound[s];
    }
    return true;
}

void SpatialHash::FindPairsHashed(const PairQuery& q) {
    const std::size_t count = q.count;
    const float cellSize = q.cellSize, margin = q.margin;
    auto at = [&](std::size_t i) { return q.ids ? q.ids[i] : static_cast<std::uint32_t>(i); };
    std::size_t tableSize = 64;
    while (tableSize < count * 2) tableSize <<= 1;
    const std::uint32_t mask = static_cast<std::uint32_t>(tableSize - 1);
    const float inverseCell = 1.0f / cellSize;

    // Counting sort by bucket. _bucketEnd[b + 1] first counts, then becomes the start of bucket b,
    // then (used as the scatter cursor) its end; so afterwards bucket b is [_bucketEnd[b], _bucketEnd[b + 1]).
    _bucketEnd.assign(tableSize + 2, 0);
    _bucketOf.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4& p = q.positions[at(i)];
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
        const std::uint32_t id = at(i);
        const glm::vec4& p = q.positions[id];
        _sortedPos[dst] = glm::vec4(p.x, p.y, p.z, q.radius[id]);
        _sortedKey[dst] =
            PackCell(CellCoord(p.x, inverseCell), CellCoord(p.y, inverseCell), CellCoord(p.z, inverseCell));
        _sortedGroup[dst] = q.groups[i];
        _sortedIndex[dst] = id;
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
            if (dx * dx + dy * dy + dz * dz < reach * reach) {
                if (_found == _out.size()) _out.resize(std::max<std::size_t>(2 * _out.size(), 4096));
                _out[_found++] = {_sortedIndex[k], _sortedIndex[t]};
            }
        };
        // Own cell: only later entries, so each pair inside a cell is seen once.
        const std::uint32_t ownEnd = bucketEnd[(HashCell(cx, cy, cz) & mask) + 1];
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
#endif  // HWY_ONCE

#include "engine/softbody/ContactPartition.h"

#include <algorithm>
#include <cmath>

namespace jw::softbody {

namespace {

constexpr std::size_t kBins = 256;
constexpr std::size_t kSmooth = 2;   // bins either side counted with a bin when looking for a sparse one
constexpr float kCutSlack = 0.1f;    // how far (as a share of the pairs) a new cut may stray from its quartile
constexpr float kKeepSlack = 0.15f;  // and how far the pairs may shift before the cut moves

template <std::size_t N> std::size_t CellAlong(float c, const std::array<float, N>& cuts) {
    std::size_t cell = 0;
    for (float cut : cuts) cell += c > cut ? 1 : 0;  // NaN falls in the first cell
    return cell;
}

bool Finite(float v) { return v * 0.0f == 0.0f; }

}  // namespace

void ContactPartition::Build(const PairView& pairs, std::span<const glm::vec4> positions, int up, bool newList) {
    const std::size_t listed = std::min({pairs.pairs.size(), pairs.reach.size(), pairs.friction.size()});
    _tookAll = pairs.solveAll;
    // The cells come from one look at the list's particles: the pick may change every step, the
    // order of the pairs it keeps does not.
    if (newList || _groupOf.size() != listed) {
        const int u = up == 0 ? 1 : 0, v = up == 2 ? 1 : 2;
        if (u != _axisU || v != _axisV) _haveCuts = false;
        _axisU = u;
        _axisV = v;
        FindCuts(pairs, positions);
        _groupOf.resize(listed);
        for (std::size_t k = 0; k < listed; ++k)
            _groupOf[k] = GroupOf(positions[pairs.pairs[k].a], positions[pairs.pairs[k].b]);
    }
    // A stable counting sort by group keeps the list's order inside each group.
    auto forTaken = [&](auto&& fn) {
        if (pairs.solveAll) {
            for (std::size_t k = 0; k < listed; ++k) fn(k);
        } else {
            for (std::uint32_t k : pairs.solved)
                if (k < listed) fn(k);
        }
    };
    std::array<std::uint32_t, kGroups + 1> fill{};
    forTaken([&](std::size_t k) { ++fill[_groupOf[k] + 1]; });
    for (std::size_t g = 1; g <= kGroups; ++g) fill[g] += fill[g - 1];
    _begin = fill;
    for (std::size_t g = 0; g < kGroups; ++g) _bySize[g] = static_cast<std::uint8_t>(g);
    for (Phase p : {Phase::First, Phase::Second, Phase::Rest}) {
        std::stable_sort(
            _bySize.begin() + static_cast<std::ptrdiff_t>(GroupsBegin(p)),
            _bySize.begin() + static_cast<std::ptrdiff_t>(GroupsEnd(p)),
            [&](std::uint8_t x, std::uint8_t y) { return _begin[x + 1] - _begin[x] > _begin[y + 1] - _begin[y]; });
    }
    _entries.resize(fill[kGroups]);
    forTaken([&](std::size_t k) {
        _entries[fill[_groupOf[k]]++] = {pairs.pairs[k].a, pairs.pairs[k].b, pairs.reach[k], pairs.friction[k]};
    });
}

std::uint8_t ContactPartition::GroupOf(const glm::vec4& a, const glm::vec4& b) const {
    const float au = a[_axisU], av = a[_axisV], bu = b[_axisU], bv = b[_axisV];
    const std::size_t fa = CellAlong(au, _firstU) * kCells + CellAlong(av, _firstV);
    const std::size_t fb = CellAlong(bu, _firstU) * kCells + CellAlong(bv, _firstV);
    if (fa == fb) return static_cast<std::uint8_t>(fa);
    const std::size_t sa = CellAlong(au, _secondU) * (kCells + 1) + CellAlong(av, _secondV);
    const std::size_t sb = CellAlong(bu, _secondU) * (kCells + 1) + CellAlong(bv, _secondV);
    if (sa == sb) return static_cast<std::uint8_t>(kFirstCells + sa);
    return static_cast<std::uint8_t>(kGroups - 1);
}

void ContactPartition::FindCuts(const PairView& pairs, std::span<const glm::vec4> positions) {
    // The cuts are read off a histogram of the pairs' midpoints along each axis.
    const std::size_t listed = std::min({pairs.pairs.size(), pairs.reach.size(), pairs.friction.size()});
    auto midpoint = [&](std::size_t k, int axis) {
        return 0.5f * (positions[pairs.pairs[k].a][axis] + positions[pairs.pairs[k].b][axis]);
    };
    auto forTaken = [&](auto&& fn) {
        if (pairs.solveAll || pairs.solved.empty()) {
            for (std::size_t k = 0; k < listed; ++k) fn(k);
        } else {
            for (std::uint32_t k : pairs.solved)
                if (k < listed) fn(k);
        }
    };
    for (int axis : {_axisU, _axisV}) {
        float lo = 1e30f, hi = -1e30f;
        forTaken([&](std::size_t k) {
            const float c = midpoint(k, axis);
            if (!Finite(c)) return;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        });
        if (!(lo < hi)) lo = hi = lo <= hi ? lo : 0.0f;  // one place or none: every cut there
        const float width = (hi - lo) / static_cast<float>(kBins);
        _histogram.assign(kBins, 0u);
        std::uint32_t total = 0;
        if (width > 0.0f) {
            const float scale = 1.0f / width;
            forTaken([&](std::size_t k) {
                const float c = midpoint(k, axis);
                if (!Finite(c)) return;
                const auto bin = static_cast<std::size_t>(std::clamp((c - lo) * scale, 0.0f, kBins - 1.0f));
                ++_histogram[bin];
                ++total;
            });
        }
        auto& first = axis == _axisU ? _firstU : _firstV;
        auto& second = axis == _axisU ? _secondU : _secondV;
        if (total == 0) continue;  // the cuts as they were: nothing to share out
        // Cuts that still share the pairs out fairly stay where they are: moving them changes the
        // order of the pairs near them, and a pile at rest would be disturbed every time its lists
        // are taken again.
        auto shareBelow = [&](float cut) {
            std::uint32_t n = 0;
            for (std::size_t bin = 0; bin < kBins && lo + (static_cast<float>(bin) + 0.5f) * width < cut; ++bin)
                n += _histogram[bin];
            return static_cast<float>(n) / static_cast<float>(total);
        };
        bool fair = _haveCuts;
        for (std::size_t i = 0; i < first.size() && fair; ++i) {
            const float q = static_cast<float>(i + 1) / static_cast<float>(kCells);
            fair = std::fabs(shareBelow(first[i]) - q) <= kKeepSlack;
        }
        if (fair) continue;
        // The bin that holds the share q of the midpoints below it.
        auto binAt = [&](float q) {
            const float target = q * static_cast<float>(total);
            float below = 0.0f;
            for (std::size_t bin = 0; bin < kBins; ++bin) {
                below += static_cast<float>(_histogram[bin]);
                if (below >= target) return bin;
            }
            return kBins - 1;
        };
        // The sparsest bin of [from, to] (counted with its neighbours), the nearest to `aim` of
        // equals: a cut there crosses the fewest pairs, and seldom a stack. Unless it is much
        // sparser than `aim` itself (a gap between heaps), the cut stays at `aim`, which shares
        // the pairs out best.
        auto around = [&](std::size_t bin) {
            std::uint32_t n = 0;
            for (std::size_t k = bin >= kSmooth ? bin - kSmooth : 0; k <= std::min(kBins - 1, bin + kSmooth); ++k)
                n += _histogram[k];
            return n;
        };
        auto sparsest = [&](std::size_t from, std::size_t to, std::size_t aim) {
            if (from > to) return aim;
            std::size_t best = aim;
            std::uint32_t bestCount = ~0u;
            const auto off = [aim](std::size_t b) { return b > aim ? b - aim : aim - b; };
            for (std::size_t bin = from; bin <= to; ++bin) {
                const std::uint32_t n = around(bin);
                if (n < bestCount || (n == bestCount && off(bin) < off(best))) best = bin, bestCount = n;
            }
            return 2 * bestCount < around(aim) ? best : aim;
        };
        auto at = [&](std::size_t bin) { return lo + (static_cast<float>(bin) + 0.5f) * width; };
        // The first grid's cuts near the quartiles, close enough to share the pairs out fairly
        // evenly; the second's in the middle half between them (and the ends).
        std::array<std::size_t, kCells + 1> bins{};
        bins[kCells] = kBins - 1;
        for (std::size_t i = 1; i < kCells; ++i) {
            const float q = static_cast<float>(i) / static_cast<float>(kCells);
            const std::size_t from = std::max(binAt(q - kCutSlack), bins[i - 1]);
            bins[i] = std::max(bins[i - 1], sparsest(from, std::max(from, binAt(q + kCutSlack)), binAt(q)));
            first[i - 1] = at(bins[i]);
        }
        for (std::size_t i = 0; i < kCells; ++i) {
            const std::size_t a = bins[i], b = bins[i + 1], quarter = (b - a) / 4;
            second[i] = at(sparsest(a + quarter, b - quarter, (a + b) / 2));
        }
    }
    _haveCuts = true;
}

}  // namespace jw::softbody

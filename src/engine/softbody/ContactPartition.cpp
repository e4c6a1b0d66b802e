#include "engine/softbody/ContactPartition.h"

#include <algorithm>

namespace jw::softbody {

namespace {

constexpr std::size_t kBins = 256;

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
    if (newList || _groupOf.size() != listed) {
        _axisU = up == 0 ? 1 : 0;
        _axisV = up == 2 ? 1 : 2;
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
        std::stable_sort(_bySize.begin() + static_cast<std::ptrdiff_t>(GroupsBegin(p)),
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
    // The cuts lie at the quantiles of the pairs' midpoints along each axis, read off a histogram:
    // the first grid's at 1/4, 2/4, 3/4, the second's halfway between them and the ends.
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
        // Where the share q of the midpoints lies below, within the bin that holds it.
        auto quantile = [&](float q) {
            if (total == 0) return lo;
            const float target = q * static_cast<float>(total);
            float below = 0.0f;
            for (std::size_t bin = 0; bin < kBins; ++bin) {
                const auto n = static_cast<float>(_histogram[bin]);
                if (below + n >= target && n > 0.0f)
                    return lo + (static_cast<float>(bin) + (target - below) / n) * width;
                below += n;
            }
            return hi;
        };
        auto& first = axis == _axisU ? _firstU : _firstV;
        auto& second = axis == _axisU ? _secondU : _secondV;
        for (std::size_t i = 0; i < first.size(); ++i)
            first[i] = quantile(static_cast<float>(i + 1) / static_cast<float>(kCells));
        for (std::size_t i = 0; i < second.size(); ++i)
            second[i] = quantile((static_cast<float>(i) + 0.5f) / static_cast<float>(kCells));
    }
}

}  // namespace jw::softbody

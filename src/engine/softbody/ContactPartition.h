#pragma once
// The particle pairs of a contact pass sorted into spatial groups, so that threads can solve groups
// side by side and still give the same bits whatever their number.
//
// Two grids lie across the two axes flattest to gravity, never across gravity: pairs stacked
// straight up are never cut apart, and a pass still pushes up through a stack in one go inside a
// cell. The first grid's cuts (kCells by kCells cells) lie at the quartiles of the pairs along
// each axis, or in a much sparser stretch near one (a gap between heaps), and stay while they
// still share the pairs out fairly; the second's lie between them, so that a pair across a cut of
// the first lies inside a cell of the second. Each particle falls into one cell of each grid by
// where it was when the list was taken. A pair goes to the first grid's cell if both of its
// particles are in it, else to the second grid's, else to the rest: the few near where the cuts
// of both grids cross.
//
// The cells of one grid hold disjoint particles, so a pass solves the first grid's cells side by
// side, then the second's, then the rest; the reverse pass runs the exact reverse. Inside a cell
// the pairs keep the pair list's order. Nothing here depends on the thread count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/softbody/PairCache.h"

namespace jw::softbody {

// A pair as the pass reads it, in solve order.
struct ContactEntry {
    std::uint32_t a = 0, b = 0;
    float reach = 0.0f;  // sum of the radii
    float friction = 0.0f;
};

class ContactPartition {
public:
    static constexpr std::size_t kCells = 4;  // per axis, of the first grid; the second has one more
    static constexpr std::size_t kFirstCells = kCells * kCells;
    static constexpr std::size_t kSecondCells = (kCells + 1) * (kCells + 1);
    // The groups in solve order: the first grid's cells, the second grid's, the rest.
    enum class Phase { First, Second, Rest };
    static constexpr std::size_t kGroups = kFirstCells + kSecondCells + 1;

    // Sorts the pairs a pass solves (all of them or the picked ones). With a new list the cuts
    // and cells are found again from the `positions` of its particles; otherwise the list's cells
    // are kept and only the pick is sorted again. `up` is the axis (0, 1, 2) nearest gravity.
    void Build(const PairView& pairs, std::span<const glm::vec4> positions, int up, bool newList);

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    // Whether the last build took every pair of its list (no pick).
    bool tookAll() const { return _tookAll; }

    // Groups [GroupsBegin(p), GroupsEnd(p)) make up phase p.
    static std::size_t GroupsBegin(Phase p) {
        return p == Phase::First ? 0 : (p == Phase::Second ? kFirstCells : kFirstCells + kSecondCells);
    }
    static std::size_t GroupsEnd(Phase p) {
        return p == Phase::First ? kFirstCells : (p == Phase::Second ? kFirstCells + kSecondCells : kGroups);
    }
    // The groups of a phase, largest first: solved side by side, they spread over the threads
    // more evenly so. Any order gives the same bits.
    std::size_t LargestGroup(std::size_t rank) const { return _bySize[rank]; }
    std::span<const ContactEntry> Group(std::size_t group) const {
        return {_entries.data() + _begin[group], _begin[group + 1] - _begin[group]};
    }
    std::size_t PhaseSize(Phase p) const { return _begin[GroupsEnd(p)] - _begin[GroupsBegin(p)]; }

private:
    void FindCuts(const PairView& pairs, std::span<const glm::vec4> positions);
    std::uint8_t GroupOf(const glm::vec4& a, const glm::vec4& b) const;

    int _axisU = 0, _axisV = 2;
    // Per axis: the first grid's cuts, then the second grid's, ascending.
    std::array<float, kCells - 1> _firstU{}, _firstV{};
    std::array<float, kCells> _secondU{}, _secondV{};
    bool _haveCuts = false;
    std::vector<std::uint8_t> _groupOf;  // per pair of the list
    std::array<std::uint32_t, kGroups + 1> _begin{};
    std::array<std::uint8_t, kGroups> _bySize{};  // per phase: its groups, largest first
    std::vector<ContactEntry> _entries;
    bool _tookAll = true;
    std::vector<std::uint32_t> _histogram;
};

}  // namespace jw::softbody

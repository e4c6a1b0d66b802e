#include "engine/glyphs/ParticleLattice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jw::glyphs {
namespace {

// Which cells of one layer hold a particle; cells outside the grid are empty.
class CellGrid {
public:
    explicit CellGrid(glm::ivec2 size) : _size(size), _cells(std::size_t(size.x) * size.y, 0) {}
    bool Has(int i, int j) const { return i >= 0 && j >= 0 && i < _size.x && j < _size.y && _cells[Index(i, j)]; }
    void Set(int i, int j) {
        if (!_cells[Index(i, j)]) ++_count;
        _cells[Index(i, j)] = 1;
    }
    glm::ivec2 size() const { return _size; }
    std::size_t count() const { return _count; }
    template <typename F> void ForEach(F&& f) const {
        for (int i = 0; i < _size.x; ++i) {
            for (int j = 0; j < _size.y; ++j) {
                if (_cells[Index(i, j)]) f(i, j);
            }
        }
    }

private:
    std::size_t Index(int i, int j) const { return std::size_t(i) * _size.y + j; }
    glm::ivec2 _size;
    std::vector<unsigned char> _cells;
    std::size_t _count = 0;
};

// How far the solid has shrunk from the outline at depth z, where the rim rounds off.
float RimInset(float z, float depth, float bevel) {
    const float straight = 0.5f * depth - bevel;
    const float into = std::abs(z) - straight;
    if (into <= 0.0f) return 0.0f;
    if (into >= bevel) return -1.0f;  // beyond the face
    return bevel - std::sqrt(bevel * bevel - into * into);
}

bool FullSquare(const CellGrid& cells, int i, int j) {
    return cells.Has(i, j) && cells.Has(i + 1, j) && cells.Has(i, j + 1) && cells.Has(i + 1, j + 1);
}

// How a layer's particles hold together, worst first: pieces joined only at a corner or not at
// all; particles in a run one particle wide (not a corner of, nor next to, a full 2×2 square);
// particles merely not a corner of a full square (lone particles at pointed tips).
struct LayerFaults {
    int extraPieces = 0;
    int singleFile = 0;
    int tips = 0;
};

LayerFaults Inspect(const CellGrid& cells) {
    LayerFaults faults;
    cells.ForEach([&](int i, int j) {
        bool corner = false, beside = false;
        for (int di = -2; di <= 1; ++di) {
            for (int dj = -2; dj <= 1; ++dj) {
                if (!FullSquare(cells, i + di, j + dj)) continue;
                beside = true;
                corner = corner || (di >= -1 && dj >= -1);
            }
        }
        faults.singleFile += beside ? 0 : 1;
        faults.tips += corner ? 0 : 1;
    });
    CellGrid seen(cells.size());
    cells.ForEach([&](int si, int sj) {
        if (seen.Has(si, sj)) return;
        if (seen.count() > 0) ++faults.extraPieces;
        std::vector<glm::ivec2> todo{{si, sj}};
        seen.Set(si, sj);
        while (!todo.empty()) {
            const glm::ivec2 c = todo.back();
            todo.pop_back();
            for (const glm::ivec2 next :
                 {c + glm::ivec2(1, 0), c - glm::ivec2(1, 0), c + glm::ivec2(0, 1), c - glm::ivec2(0, 1)}) {
                if (cells.Has(next.x, next.y) && !seen.Has(next.x, next.y)) {
                    seen.Set(next.x, next.y);
                    todo.push_back(next);
                }
            }
        }
    });
    return faults;
}

CellGrid LayerCells(const Outline& outline, glm::vec2 origin, glm::ivec2 count, float spacing, float clearance) {
    CellGrid cells(count);
    for (int i = 0; i < count.x; ++i) {
        for (int j = 0; j < count.y; ++j) {
            const glm::vec2 p = origin + glm::vec2(float(i), float(j)) * spacing;
            if (outline.Contains(p) && !outline.NearBoundary(p, clearance)) cells.Set(i, j);
        }
    }
    return cells;
}

glm::vec2 AreaCentroid(const Outline& outline) {
    double area = 0.0;
    glm::dvec2 sum(0.0);
    for (const auto& c : outline.contours()) {
        const auto& p = c.points;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const double cross = double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
            area += cross;
            sum += cross * (glm::dvec2(p[j]) + glm::dvec2(p[i]));
        }
    }
    return area != 0.0 ? glm::vec2(sum / (3.0 * area)) : glm::vec2(0.0f);
}

}  // namespace

ParticleLattice::ParticleLattice(const Outline& outline, const GlyphSettings& settings)
    : _spacing(std::max(settings.particleSpacing, 1e-3f)) {
    if (outline.Empty()) return;
    const float h = _spacing;
    // Centres keep a little clear of the walls so that every centre is well inside the mesh.
    const float clearance = 0.15f * h;
    const int layers = std::max(1, int(std::floor(settings.depth / h + 1e-3f)));
    const glm::vec2 lo = outline.Min();
    const glm::ivec2 count = glm::ivec2(glm::ceil((outline.Max() - lo) / h)) + 1;

    // Try shifts by an eighth of a cell and keep the best placement. A letter in one piece
    // comes first, then strokes at least two particles wide; then the particles should balance
    // where the outline's area balances, so the soft body's mass sits where its mesh is and no
    // side of the letter floats above or sinks into what it rests on. A lone particle at a
    // pointed tip is worth about 0.05 h of balance.
    const glm::vec2 areaCentre = AreaCentroid(outline);
    glm::vec2 bestOrigin = lo;
    float bestCost = 1e30f;
    constexpr int kShifts = 8;
    for (int sx = 0; sx < kShifts; ++sx) {
        for (int sy = 0; sy < kShifts; ++sy) {
            const glm::vec2 origin = lo + glm::vec2(float(sx), float(sy)) * (h / kShifts);
            const CellGrid cells = LayerCells(outline, origin, count, h, clearance);
            if (cells.count() == 0) continue;
            glm::vec2 mean(0.0f);
            cells.ForEach([&](int i, int j) { mean += origin + glm::vec2(float(i), float(j)) * h; });
            const float offset = glm::distance(mean / float(cells.count()), areaCentre);
            const LayerFaults faults = Inspect(cells);
            const float cost = 1000.0f * float(faults.extraPieces) + 100.0f * float(faults.singleFile) +
                               float(faults.tips) + 20.0f * offset / h;
            if (cost < bestCost) {
                bestCost = cost;
                bestOrigin = origin;
            }
        }
    }

    const CellGrid plane = LayerCells(outline, bestOrigin, count, h, clearance);
    for (int k = 0; k < layers; ++k) {
        const float z = (float(k) - 0.5f * float(layers - 1)) * h;
        const float inset = RimInset(z, settings.depth, std::clamp(settings.bevel, 0.0f, 0.5f * settings.depth));
        if (inset < 0.0f) continue;
        plane.ForEach([&](int i, int j) {
            const glm::vec2 p = bestOrigin + glm::vec2(float(i), float(j)) * h;
            if (inset > 0.0f && outline.NearBoundary(p, clearance + inset)) return;
            _positions.emplace_back(p, z);
            _cells.emplace_back(i, j, k);
        });
    }
}

}  // namespace jw::glyphs

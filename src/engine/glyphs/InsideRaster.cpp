#include "engine/glyphs/InsideRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace jw::glyphs {

InsideRaster::InsideRaster(const Outline& outline, float cellSize) : _cell(cellSize) {
    if (outline.Empty()) return;
    _origin = outline.Min() - glm::vec2(2.0f * _cell);
    const glm::vec2 size = outline.Max() - _origin + glm::vec2(2.0f * _cell);
    _width = int(std::ceil(size.x / _cell));
    _height = int(std::ceil(size.y / _cell));
    std::vector<unsigned char> filled(std::size_t(_width) * _height, 0);

    // Scanlines through the cell centres; the crossings carry the edge direction so the fill
    // follows non-zero winding like Outline::Contains.
    std::vector<std::pair<float, int>> crossings;
    for (int row = 0; row < _height; ++row) {
        const float y = _origin.y + (float(row) + 0.5f) * _cell;
        crossings.clear();
        for (const auto& c : outline.contours()) {
            const auto& pts = c.points;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const glm::vec2 a = pts[j], b = pts[i];
                if ((a.y <= y) == (b.y <= y)) continue;
                const float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                crossings.emplace_back(x, b.y > a.y ? 1 : -1);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].second;
            if (winding == 0) continue;
            const int from = std::max(0, int(std::ceil((crossings[k].first - _origin.x) / _cell - 0.5f)));
            const int to = std::min(_width - 1, int(std::floor((crossings[k + 1].first - _origin.x) / _cell - 0.5f)));
            for (int col = from; col <= to; ++col) filled[std::size_t(row) * _width + col] = 1;
        }
    }
    // Grow by one cell so that points on the boundary, which the scanlines may just miss, pass.
    _solid.assign(filled.size(), 0);
    for (int row = 0; row < _height; ++row) {
        for (int col = 0; col < _width; ++col) {
            if (!filled[std::size_t(row) * _width + col]) continue;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = col + dc;
                    if (r >= 0 && r < _height && c >= 0 && c < _width) _solid[std::size_t(r) * _width + c] = 1;
                }
            }
        }
    }
}

bool InsideRaster::Solid(glm::vec2 p) const {
    const int col = int(std::floor((p.x - _origin.x) / _cell));
    const int row = int(std::floor((p.y - _origin.y) / _cell));
    if (col < 0 || row < 0 || col >= _width || row >= _height) return false;
    return _solid[std::size_t(row) * _width + col] != 0;
}

bool InsideRaster::PathInside(glm::vec2 a, glm::vec2 b) const {
    // Samples a cell and a half apart: the solid is grown by a cell, so a gap narrower than
    // about three cells could slip between samples; the font's narrowest gaps are far wider.
    const int steps = std::max(2, int(std::ceil(glm::distance(a, b) / (1.5f * _cell))));
    for (int i = 0; i <= steps; ++i) {
        if (!Solid(glm::mix(a, b, float(i) / float(steps)))) return false;
    }
    return true;
}

}  // namespace jw::glyphs

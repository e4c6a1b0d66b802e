#pragma once
// Reads a blueprint's particles back as lattice cells (the spacing is the particle diameter),
// so tests can ask how many particles a stroke has across without knowing how they were placed.

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/softbody/ParticleBlueprint.h"

namespace jw::glyphs::test {

struct LatticeView {
    explicit LatticeView(const softbody::ParticleBlueprint& bp) : spacing(2.0f * bp.particleRadius) {
        if (bp.restPositions.empty()) return;
        const glm::vec3 origin = bp.restPositions.front();
        for (const auto& p : bp.restPositions) {
            const glm::vec3 q = (p - origin) / spacing;
            const glm::ivec3 cell = glm::ivec3(glm::round(q));
            offLattice = std::max(offLattice, glm::length(q - glm::vec3(cell)));
            cells.push_back(cell);
            occupied.insert({cell.x, cell.y, cell.z});
        }
    }
    bool Has(int x, int y, int z) const { return occupied.count({x, y, z}) > 0; }

    // In its own layer, the particle is a corner of a full 2×2 square, or next to one: no run of
    // particles in single file, which is what a stroke one particle thick would look like.
    bool BesideASquare(glm::ivec3 c) const {
        for (int ax = -2; ax <= 1; ++ax) {
            for (int ay = -2; ay <= 1; ++ay) {
                const int x = c.x + ax, y = c.y + ay;
                if (Has(x, y, c.z) && Has(x + 1, y, c.z) && Has(x, y + 1, c.z) && Has(x + 1, y + 1, c.z)) return true;
            }
        }
        return false;
    }

    // Particles joined through face neighbours form one piece.
    bool Connected() const {
        if (cells.empty()) return true;
        std::set<std::array<int, 3>> seen{{cells[0].x, cells[0].y, cells[0].z}};
        std::vector<std::array<int, 3>> todo{{cells[0].x, cells[0].y, cells[0].z}};
        const int step[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        while (!todo.empty()) {
            const auto c = todo.back();
            todo.pop_back();
            for (const auto& s : step) {
                const std::array<int, 3> n{c[0] + s[0], c[1] + s[1], c[2] + s[2]};
                if (occupied.count(n) && seen.insert(n).second) todo.push_back(n);
            }
        }
        return seen.size() == occupied.size();
    }

    float spacing;
    float offLattice = 0.0f;  // largest distance of a particle from its cell, in spacings
    std::vector<glm::ivec3> cells;
    std::set<std::array<int, 3>> occupied;
};

}  // namespace jw::glyphs::test

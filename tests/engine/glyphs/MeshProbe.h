#pragma once
// Geometry questions the glyph tests ask of a triangle mesh, answered from the triangles alone
// (vertices welded by position), so they do not trust how the mesh was put together.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/MeshData.h"

namespace jw::glyphs::test {

class MeshProbe {
public:
    explicit MeshProbe(const MeshData& mesh) : _mesh(mesh) {
        std::map<std::tuple<long, long, long>, std::uint32_t> ids;
        for (const auto& p : mesh.positions) {
            const auto key = std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5));
            const auto [it, added] = ids.emplace(key, std::uint32_t(ids.size()));
            _weld.push_back(it->second);
        }
        _weldedCount = ids.size();
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int k = 0; k < 3; ++k) {
                lo = glm::min(lo, mesh.positions[mesh.indices[t + k]]);
                hi = glm::max(hi, mesh.positions[mesh.indices[t + k]]);
            }
            _boxes.push_back({lo, hi});
        }
    }

    // Every edge is used once in each direction by exactly two triangles, no triangle is
    // degenerate in its welded vertices: the surface is closed and consistently oriented.
    bool Watertight(std::string* why = nullptr) const {
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
        const auto& idx = _mesh.indices;
        if (idx.size() % 3 != 0) return Fail(why, "index count not a multiple of 3");
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            std::array<std::uint32_t, 3> v{};
            for (int k = 0; k < 3; ++k) {
                if (idx[t + k] >= _weld.size()) return Fail(why, "index out of range");
                v[k] = _weld[idx[t + k]];
            }
            if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) return Fail(why, "degenerate triangle");
            for (int k = 0; k < 3; ++k) ++directed[{v[k], v[(k + 1) % 3]}];
        }
        for (const auto& [edge, count] : directed) {
            if (count != 1) return Fail(why, "an edge used twice in one direction");
            if (!directed.count({edge.second, edge.first})) return Fail(why, "an open edge");
        }
        return true;
    }

    double SignedVolume() const {
        double v = 0.0;
        ForTriangles([&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
            v += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c)));
        });
        return v / 6.0;
    }

    // Centre of the enclosed volume (sum of the tetrahedra to the origin).
    glm::dvec3 Centroid() const {
        glm::dvec3 sum(0.0);
        double volume = 0.0;
        ForTriangles([&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
            const double v = glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c))) / 6.0;
            sum += v * (glm::dvec3(a) + glm::dvec3(b) + glm::dvec3(c)) / 4.0;
            volume += v;
        });
        return volume != 0.0 ? sum / volume : glm::dvec3(0.0);
    }

    // Closed orientable surface: V - E + F = 2 - 2 * genus; a one-piece letter with k counters has genus k.
    int Genus() const {
        std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
        const auto& idx = _mesh.indices;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t a = _weld[idx[t + k]], b = _weld[idx[t + (k + 1) % 3]];
                edges.insert({std::min(a, b), std::max(a, b)});
            }
        }
        const long euler = long(_weldedCount) - long(edges.size()) + long(idx.size() / 3);
        return int((2 - euler) / 2);
    }

    // Parity of the crossings of a ray running nearly along +z, slightly tilted so that it
    // meets no edge or vertex head on.
    bool Contains(glm::vec3 p) const {
        const glm::vec3 dir = glm::normalize(glm::vec3(0.00113f, 0.00171f, 1.0f));
        int hits = 0;
        const auto& idx = _mesh.indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const auto& box = _boxes[t / 3];
            if (box.second.z < p.z) continue;
            // Where the ray is while it crosses the triangle's depth: skip boxes it misses.
            const float z0 = std::max(box.first.z, p.z), z1 = box.second.z;
            const glm::vec2 at0 = glm::vec2(p) + (z0 - p.z) / dir.z * glm::vec2(dir);
            const glm::vec2 at1 = glm::vec2(p) + (z1 - p.z) / dir.z * glm::vec2(dir);
            if (std::max(at0.x, at1.x) < box.first.x || std::min(at0.x, at1.x) > box.second.x ||
                std::max(at0.y, at1.y) < box.first.y || std::min(at0.y, at1.y) > box.second.y) {
                continue;
            }
            const glm::vec3 a = _mesh.positions[idx[t]], b = _mesh.positions[idx[t + 1]],
                            c = _mesh.positions[idx[t + 2]];
            const glm::vec3 e1 = b - a, e2 = c - a;
            const glm::vec3 q = glm::cross(dir, e2);
            const float det = glm::dot(e1, q);
            if (std::abs(det) < 1e-12f) continue;
            const glm::vec3 s = p - a;
            const float u = glm::dot(s, q) / det;
            if (u < 0.0f || u > 1.0f) continue;
            const glm::vec3 r = glm::cross(s, e1);
            const float v = glm::dot(dir, r) / det;
            if (v < 0.0f || u + v > 1.0f) continue;
            if (glm::dot(e2, r) / det > 0.0f) ++hits;
        }
        return hits % 2 == 1;
    }

    std::size_t weldedCount() const { return _weldedCount; }

    template <typename F> void ForTriangles(F&& f) const {
        const auto& idx = _mesh.indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            f(_mesh.positions[idx[t]], _mesh.positions[idx[t + 1]], _mesh.positions[idx[t + 2]]);
        }
    }

private:
    static bool Fail(std::string* why, const char* what) {
        if (why) *why = what;
        return false;
    }

    const MeshData& _mesh;
    std::vector<std::uint32_t> _weld;
    std::vector<std::pair<glm::vec3, glm::vec3>> _boxes;  // per triangle
    std::size_t _weldedCount = 0;
};

}  // namespace jw::glyphs::test

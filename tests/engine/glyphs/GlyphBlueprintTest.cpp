// The soft-body recipes: particles that fill each letter two or more across, clusters that hold
// every particle, and a skin that keeps the mesh on its particles.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>

#include "LatticeView.h"
#include "MeshProbe.h"
#include "SharedLibrary.h"

namespace jw::glyphs::test {
namespace {

std::string Name(char c) { return std::string(1, c); }

TEST(GlyphBlueprint, ParticlesFillTheLetterOnALatticeAtLeastTwoAcross) {
    const GlyphLibrary& library = SharedLibrary();
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(Name(c));
        const auto& bp = *library.Blueprint(c);
        const std::size_t n = bp.restPositions.size();
        EXPECT_GE(n, 100u);
        EXPECT_LE(n, 300u);
        EXPECT_NEAR(bp.particleMass * float(n), library.settings().letterMass, 1e-4f);
        EXPECT_NEAR(bp.particleRadius, 0.5f * library.settings().particleSpacing, 1e-6f);

        glm::dvec3 mean(0.0);
        for (const auto& p : bp.restPositions) mean += glm::dvec3(p);
        EXPECT_LT(glm::length(mean / double(n)), 1e-5) << "rest positions centred on the centre of mass";

        const MeshProbe probe(*bp.mesh);
        int outside = 0;
        for (const auto& p : bp.restPositions) outside += probe.Contains(p) ? 0 : 1;
        EXPECT_EQ(outside, 0) << "particles outside the mesh";

        const LatticeView lattice(bp);
        EXPECT_LT(lattice.offLattice, 1e-3f);
        EXPECT_EQ(lattice.occupied.size(), n) << "two particles in one cell";
        EXPECT_TRUE(lattice.Connected()) << "the letter falls apart into pieces";
        int singleFile = 0;
        for (const auto& cell : lattice.cells) singleFile += lattice.BesideASquare(cell) ? 0 : 1;
        EXPECT_EQ(singleFile, 0) << "a stroke one particle thick";
        std::set<int> layers;
        for (const auto& cell : lattice.cells) layers.insert(cell.z);
        EXPECT_GE(layers.size(), 2u) << "the depth is two particles or more";
    }
}

TEST(GlyphBlueprint, StemsArmsAndBarsHoldTwoParticlesInEveryRowAndColumn) {
    // Letters made of straight strokes only: any row or column of a layer crosses whole strokes.
    for (char c : std::string("IL TEHF")) {
        if (c == ' ') continue;
        SCOPED_TRACE(Name(c));
        const LatticeView lattice(*SharedLibrary().Blueprint(c));
        std::map<std::pair<int, int>, int> rows, columns;  // (layer, y) and (layer, x)
        for (const auto& cell : lattice.cells) {
            ++rows[{cell.z, cell.y}];
            ++columns[{cell.z, cell.x}];
        }
        for (const auto& [key, count] : rows) EXPECT_GE(count, 2) << "row y=" << key.second << " layer " << key.first;
        for (const auto& [key, count] : columns)
            EXPECT_GE(count, 2) << "column x=" << key.second << " layer " << key.first;
    }
}

TEST(GlyphBlueprint, LocalClustersCoverEveryParticleOverlapAndTheLastIsTheWholeBody) {
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(Name(c));
        const auto& bp = *SharedLibrary().Blueprint(c);
        const std::size_t n = bp.restPositions.size();
        ASSERT_GE(bp.clusters.size(), 2u);
        const auto& whole = bp.clusters.back().particles;
        std::vector<std::uint32_t> all(n);
        std::iota(all.begin(), all.end(), 0u);
        EXPECT_EQ(std::vector<std::uint32_t>(whole.begin(), whole.end()), all);

        // Local clusters: valid, big enough to have a rotation, and linked into one chain by
        // shared particles, so the letter keeps its shape even without the whole-body cluster.
        std::vector<int> owner(n, -1);
        std::vector<int> parent(bp.clusters.size() - 1);
        std::iota(parent.begin(), parent.end(), 0);
        auto root = [&](int k) {
            while (parent[k] != k) k = parent[k] = parent[parent[k]];
            return k;
        };
        for (std::size_t k = 0; k + 1 < bp.clusters.size(); ++k) {
            const auto& members = bp.clusters[k].particles;
            EXPECT_GE(members.size(), 4u);
            EXPECT_EQ(std::set<std::uint32_t>(members.begin(), members.end()).size(), members.size())
                << "repeated particle";
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (std::uint32_t p : members) {
                ASSERT_LT(p, n);
                lo = glm::min(lo, bp.restPositions[p]);
                hi = glm::max(hi, bp.restPositions[p]);
                if (owner[p] >= 0) parent[root(int(k))] = root(owner[p]);
                owner[p] = int(k);
            }
            EXPECT_GT(std::min({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}), 0.0f) << "flat cluster has no rotation";
        }
        EXPECT_EQ(std::count(owner.begin(), owner.end(), -1), 0) << "particle in no local cluster";
        std::set<int> roots;
        for (std::size_t k = 0; k + 1 < bp.clusters.size(); ++k) roots.insert(root(int(k)));
        EXPECT_EQ(roots.size(), 1u) << "local clusters form separate islands";
    }
}

TEST(GlyphBlueprint, SkinBindsEveryVertexToNearbyParticlesWithWeightsSummingToOne) {
    const GlyphLibrary& library = SharedLibrary();
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(Name(c));
        const auto& bp = *library.Blueprint(c);
        const MeshData& mesh = *bp.mesh;
        ASSERT_EQ(bp.mesh, library.Mesh(c)) << "the skin is of the library's shared mesh";
        ASSERT_EQ(bp.skin.size(), mesh.positions.size());
        const float h = 2.0f * bp.particleRadius;
        std::map<std::tuple<float, float, float>, std::size_t> firstAt;
        for (std::size_t v = 0; v < bp.skin.size(); ++v) {
            const auto& b = bp.skin[v];
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                ASSERT_LT(b.particle[k], bp.restPositions.size());
                EXPECT_GE(b.weight[k], 0.0f);
                sum += b.weight[k];
                // Pointed tips hold no particle, so their vertices reach a little further.
                if (b.weight[k] > 0.0f) {
                    EXPECT_LT(glm::distance(bp.restPositions[b.particle[k]], mesh.positions[v]), 3.5f * h);
                }
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f);
            // Vertices that share a place (the two sides of a corner) must move as one, or the
            // deformed mesh opens along its creases.
            const glm::vec3 p = mesh.positions[v];
            const auto [it, fresh] = firstAt.emplace(std::make_tuple(p.x, p.y, p.z), v);
            if (!fresh) {
                const auto& a = bp.skin[it->second];
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(a.particle[k], b.particle[k]);
                    EXPECT_EQ(a.weight[k], b.weight[k]);
                }
            }
        }
    }
}

// Smooth deformations of a whole letter, strong enough to show (a letter a metre tall turned
// by 45 degrees from foot to head, or bent round a circle of 1.5 m).
struct Deformation {
    const char* name;
    glm::vec3 (*move)(glm::vec3);
};

constexpr float kTwist = 0.8f;  // radians per unit of height
constexpr float kBendRadius = 1.5f;

const Deformation kDeformations[] = {
    {"twist about the vertical",
     [](glm::vec3 p) {
         const float a = kTwist * p.y;
         return glm::vec3(std::cos(a) * p.x + std::sin(a) * p.z, p.y, -std::sin(a) * p.x + std::cos(a) * p.z);
     }},
    {"bend sideways",
     [](glm::vec3 p) {
         const float a = p.y / kBendRadius, r = kBendRadius - p.x;
         return glm::vec3(kBendRadius - r * std::cos(a), r * std::sin(a), p.z);
     }},
};

// The local linear part of the deformation at p: what a skinner's per-particle frame follows.
glm::mat3 Jacobian(const Deformation& d, glm::vec3 p) {
    constexpr float e = 1e-3f;
    glm::mat3 j;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 step(0.0f);
        step[axis] = e;
        j[axis] = (d.move(p + step) - d.move(p - step)) / (2.0f * e);
    }
    return j;
}

TEST(GlyphBlueprint, SkinnedMeshFollowsASmoothlyDeformedBodyWithoutFolding) {
    // Each bound particle carries the vertex's rest offset in its own frame and the results
    // are blended by the weights. With near particles the blend stays within a fraction of a
    // particle of the deformed surface; a vertex tied to a far particle would not.
    for (char c : GlyphLibrary::Characters()) {
        const auto& bp = *SharedLibrary().Blueprint(c);
        const MeshData& mesh = *bp.mesh;
        const float h = 2.0f * bp.particleRadius;
        for (const Deformation& d : kDeformations) {
            SCOPED_TRACE(Name(c) + ", " + d.name);
            std::vector<glm::mat3> frames;
            for (const auto& r : bp.restPositions) frames.push_back(Jacobian(d, r));
            std::vector<glm::vec3> skinned(mesh.positions.size());
            float worst = 0.0f;
            for (std::size_t v = 0; v < skinned.size(); ++v) {
                glm::vec3 sum(0.0f);
                for (int k = 0; k < 4; ++k) {
                    const std::uint32_t p = bp.skin[v].particle[k];
                    const glm::vec3 rest = bp.restPositions[p];
                    sum += bp.skin[v].weight[k] * (d.move(rest) + frames[p] * (mesh.positions[v] - rest));
                }
                skinned[v] = sum;
                worst = std::max(worst, glm::distance(sum, d.move(mesh.positions[v])));
            }
            EXPECT_LT(worst, 0.25f * h) << "a vertex left its place on the deformed body";
            int folded = 0;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const auto a = mesh.indices[t], b = mesh.indices[t + 1], e = mesh.indices[t + 2];
                const glm::vec3 want = glm::cross(d.move(mesh.positions[b]) - d.move(mesh.positions[a]),
                                                  d.move(mesh.positions[e]) - d.move(mesh.positions[a]));
                const glm::vec3 got = glm::cross(skinned[b] - skinned[a], skinned[e] - skinned[a]);
                if (glm::dot(want, got) <= 0.0f) ++folded;
            }
            EXPECT_EQ(folded, 0);
        }
    }
}

TEST(GlyphBlueprint, SkinNeverReachesAcrossAGapOrCounter) {
    // Letters whose strokes pass close to each other. A vertex must hang only from particles of
    // its own stretch of stroke: a few lattice steps through the letter from its nearest
    // particle, not round a counter or across a gap, which open as soon as the letter squashes.
    for (char c : std::string("BCGKOSXY2345689")) {
        SCOPED_TRACE(Name(c));
        const auto& bp = *SharedLibrary().Blueprint(c);
        const LatticeView lattice(bp);
        // Particles a few steps through occupied neighbours (faces, edges and corners of the
        // cell) from each particle, breadth first.
        constexpr int kSteps = 4;
        std::vector<std::set<std::uint32_t>> reach(lattice.cells.size());
        for (std::uint32_t from = 0; from < lattice.cells.size(); ++from) {
            std::vector<std::uint32_t> ring{from};
            reach[from].insert(from);
            for (int s = 1; s <= kSteps; ++s) {
                std::vector<std::uint32_t> next;
                for (std::uint32_t p : ring) {
                    for (std::uint32_t q = 0; q < lattice.cells.size(); ++q) {
                        const glm::ivec3 d = glm::abs(lattice.cells[q] - lattice.cells[p]);
                        if (std::max({d.x, d.y, d.z}) == 1 && reach[from].insert(q).second) next.push_back(q);
                    }
                }
                ring = std::move(next);
            }
        }
        int across = 0;
        for (std::size_t v = 0; v < bp.skin.size(); ++v) {
            const glm::vec3 vertex = bp.mesh->positions[v];
            std::uint32_t nearest = 0;
            float best = 1e30f;
            for (std::uint32_t p = 0; p < bp.restPositions.size(); ++p) {
                const glm::vec3 d = bp.restPositions[p] - vertex;
                if (glm::dot(d, d) < best) {
                    best = glm::dot(d, d);
                    nearest = p;
                }
            }
            for (int k = 0; k < 4; ++k) {
                if (bp.skin[v].weight[k] > 0.0f && !reach[nearest].count(bp.skin[v].particle[k])) ++across;
            }
        }
        EXPECT_EQ(across, 0);
    }
}

}  // namespace
}  // namespace jw::glyphs::test

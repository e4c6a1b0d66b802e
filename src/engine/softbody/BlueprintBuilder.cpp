/*
 * Builds particle solids on a cubic lattice and groups their particles into overlapping clusters.
 * Box and Ball fill in the rest positions and shift them so their mean is at the origin; they
 * leave the clusters to a separate MakeClusters call, which needs the positions in place.
 */
#include "engine/softbody/BlueprintBuilder.h"

#include <algorithm>
#include <cmath>

namespace jw::softbody {

namespace {

void Centre(ParticleBlueprint& bp) {
    if (bp.restPositions.empty()) return;
    glm::vec3 c(0.0f);
    for (const glm::vec3& p : bp.restPositions) c += p;
    c /= static_cast<float>(bp.restPositions.size());
    for (glm::vec3& p : bp.restPositions) p -= c;
}

}  // namespace

ParticleBlueprint BlueprintBuilder::Box(glm::ivec3 counts, float spacing, float particleMass) {
    ParticleBlueprint bp;
    bp.name = "box";
    // A count of zero or less becomes 1, so a box has at least one particle.
    counts = glm::max(counts, glm::ivec3(1));
    bp.particleRadius = spacing * 0.5f;
    bp.particleMass = particleMass;
    for (int z = 0; z < counts.z; ++z)
        for (int y = 0; y < counts.y; ++y)
            for (int x = 0; x < counts.x; ++x) bp.restPositions.emplace_back(glm::vec3(x, y, z) * spacing);
    Centre(bp);
    return bp;
}

ParticleBlueprint BlueprintBuilder::Ball(float radius, float spacing, float particleMass) {
    ParticleBlueprint bp;
    bp.name = "ball";
    bp.particleRadius = spacing * 0.5f;
    bp.particleMass = particleMass;
    const int n = std::max(0, static_cast<int>(std::ceil(radius / spacing)));
    for (int z = -n; z <= n; ++z)
        for (int y = -n; y <= n; ++y)
            for (int x = -n; x <= n; ++x) {
                const glm::vec3 p = glm::vec3(x, y, z) * spacing;
                if (glm::length(p) <= radius) bp.restPositions.push_back(p);
            }
    // Keeps the blueprint from being empty, for instance with a negative radius, where even the
    // centre point fails the test.
    if (bp.restPositions.empty()) bp.restPositions.emplace_back(0.0f);
    Centre(bp);
    return bp;
}

void BlueprintBuilder::MakeClusters(ParticleBlueprint& bp, float clusterSpacing) {
    bp.clusters.clear();
    if (bp.restPositions.empty() || !(clusterSpacing > 0.0f)) return;
    glm::vec3 lo = bp.restPositions.front(), hi = lo;
    for (const glm::vec3& p : bp.restPositions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // An extent of 1.0 with spacing 0.4 gives ceil(2.5) = 3 seeds, a step of 0.333 and centres at
    // 0.167, 0.5 and 0.833. A flat axis has extent 0 and still gets one seed, which keeps the
    // division valid.
    const glm::ivec3 seeds = glm::max(glm::ivec3(glm::ceil((hi - lo) / clusterSpacing)), glm::ivec3(1));
    const glm::vec3 step = (hi - lo) / glm::vec3(seeds);
    // The step is at most clusterSpacing, so half a cell's diagonal is at most 0.5 * sqrt(3) *
    // clusterSpacing. The factor 0.55 reaches past the cell's corners and makes neighbours
    // overlap.
    const float reach = 0.55f * clusterSpacing * std::sqrt(3.0f);

    std::vector<glm::vec3> centres;
    for (int z = 0; z < seeds.z; ++z)
        for (int y = 0; y < seeds.y; ++y)
            for (int x = 0; x < seeds.x; ++x) {
                const glm::vec3 c = lo + (glm::vec3(x, y, z) + 0.5f) * step;
                ShapeCluster cl;
                for (std::uint32_t i = 0; i < bp.restPositions.size(); ++i) {
                    if (glm::length(bp.restPositions[i] - c) <= reach) cl.particles.push_back(i);
                }
                if (cl.particles.size() >= 4) {
                    bp.clusters.push_back(std::move(cl));
                    // Kept parallel to bp.clusters, so the index of the nearest centre below is
                    // also that of its cluster.
                    centres.push_back(c);
                }
            }
    // No seed gathered four particles, so one cluster takes them all, even if there are fewer than
    // four.
    if (bp.clusters.empty()) {
        ShapeCluster all;
        for (std::uint32_t i = 0; i < bp.restPositions.size(); ++i) all.particles.push_back(i);
        bp.clusters.push_back(std::move(all));
        return;
    }
    std::vector<char> covered(bp.restPositions.size(), 0);
    for (const ShapeCluster& cl : bp.clusters)
        for (std::uint32_t i : cl.particles) covered[i] = 1;
    for (std::uint32_t i = 0; i < bp.restPositions.size(); ++i) {
        if (covered[i]) continue;
        std::size_t best = 0;
        for (std::size_t c = 1; c < centres.size(); ++c) {
            // The strict comparison leaves a tie with the earlier cluster.
            if (glm::length(bp.restPositions[i] - centres[c]) < glm::length(bp.restPositions[i] - centres[best]))
                best = c;
        }
        bp.clusters[best].particles.push_back(i);
    }
}

}  // namespace jw::softbody

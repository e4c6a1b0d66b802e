#include "engine/glyphs/GlyphBlueprintBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/glyphs/InsideRaster.h"

namespace jw::glyphs {
namespace {

std::vector<softbody::ShapeCluster> MakeClusters(const std::vector<glm::vec3>& particles,
                                                 const std::vector<glm::ivec3>& cells, float spacing,
                                                 float radiusInSpacings) {
    const float radius = std::max(radiusInSpacings, 1.0f) * spacing;
    const float radius2 = radius * radius;
    std::vector<softbody::ShapeCluster> clusters;
    std::vector<bool> covered(particles.size(), false);
    auto grow = [&](std::size_t centre) {
        softbody::ShapeCluster cluster;
        for (std::size_t p = 0; p < particles.size(); ++p) {
            const glm::vec3 d = particles[p] - particles[centre];
            if (glm::dot(d, d) <= radius2) {
                cluster.particles.push_back(std::uint32_t(p));
                covered[p] = true;
            }
        }
        clusters.push_back(std::move(cluster));
    };
    // Centres on every other lattice point in each direction: neighbouring clusters overlap by
    // about half, which is what lets local shape matching pass a bend along a stroke.
    for (std::size_t p = 0; p < particles.size() && p < cells.size(); ++p) {
        if (cells[p].x % 2 == 0 && cells[p].y % 2 == 0 && cells[p].z % 2 == 0) grow(p);
    }
    // Tips the regular centres did not reach get a cluster of their own.
    for (std::size_t p = 0; p < particles.size(); ++p) {
        if (!covered[p]) grow(p);
    }
    softbody::ShapeCluster whole;
    whole.particles.resize(particles.size());
    std::iota(whole.particles.begin(), whole.particles.end(), 0u);
    clusters.push_back(std::move(whole));
    return clusters;
}

// Binds a vertex to its four nearest particles that it can reach without leaving the letter (so a
// vertex never follows a stroke across a gap or a counter). Weights fall to zero at the distance
// of the first particle left out, so neighbouring vertices that pick different sets still move
// together and the skin stays smooth.
softbody::SkinBinding Bind(glm::vec3 vertex, const std::vector<glm::vec3>& particles, const InsideRaster& raster) {
    // The dozen nearest, kept sorted by insertion: most particles fail the first comparison.
    constexpr std::size_t kLook = 12;
    std::array<std::pair<float, std::uint32_t>, kLook> nearest;
    std::size_t look = 0;
    for (std::size_t p = 0; p < particles.size(); ++p) {
        const glm::vec3 d = particles[p] - vertex;
        const float d2 = glm::dot(d, d);
        if (look == kLook && d2 >= nearest[kLook - 1].first) continue;
        std::size_t at = look < kLook ? look++ : kLook - 1;
        while (at > 0 && nearest[at - 1].first > d2) {
            nearest[at] = nearest[at - 1];
            --at;
        }
        nearest[at] = {d2, std::uint32_t(p)};
    }
    if (look == 0) return {};

    std::array<std::pair<float, std::uint32_t>, 5> chosen{};
    std::size_t count = 0;
    for (std::size_t c = 0; c < look && count < chosen.size(); ++c) {
        if (raster.PathInside(glm::vec2(vertex), glm::vec2(particles[nearest[c].second]))) chosen[count++] = nearest[c];
    }
    if (count == 0) chosen[count++] = nearest.front();  // no clear path (a vertex in a crease): nearest

    softbody::SkinBinding binding;
    const std::size_t bound = std::min<std::size_t>(count, 4);
    const float cutoff = count > 4 ? std::sqrt(chosen[4].first) : std::sqrt(chosen[bound - 1].first) * 1.5f + 1e-4f;
    float total = 0.0f;
    for (std::size_t k = 0; k < bound; ++k) {
        const float falloff = std::max(0.0f, 1.0f - std::sqrt(chosen[k].first) / cutoff);
        binding.particle[k] = chosen[k].second;
        binding.weight[k] = falloff * falloff;
        total += binding.weight[k];
    }
    if (total <= 1e-8f) {
        // Equidistant candidates: share evenly.
        for (std::size_t k = 0; k < bound; ++k) binding.weight[k] = 1.0f / float(bound);
    } else {
        for (std::size_t k = 0; k < bound; ++k) binding.weight[k] /= total;
    }
    return binding;
}

}  // namespace

softbody::ParticleBlueprint GlyphBlueprintBuilder::Build(const std::vector<glm::vec3>& particles,
                                                         const std::vector<glm::ivec3>& cells, float spacing,
                                                         const Outline& outline, std::shared_ptr<const MeshData> mesh,
                                                         const GlyphSettings& settings, const std::string& name) {
    softbody::ParticleBlueprint blueprint;
    blueprint.name = name;
    blueprint.restPositions = particles;
    blueprint.particleRadius = 0.5f * spacing;
    blueprint.particleMass = particles.empty() ? 0.0f : settings.letterMass / float(particles.size());
    blueprint.clusters = MakeClusters(particles, cells, spacing, settings.clusterRadius);
    blueprint.mesh = std::move(mesh);
    if (blueprint.mesh && !particles.empty()) {
        const InsideRaster raster(outline, std::max(0.004f, 0.1f * spacing));
        blueprint.skin.reserve(blueprint.mesh->positions.size());
        for (const auto& v : blueprint.mesh->positions) blueprint.skin.push_back(Bind(v, particles, raster));
    }
    return blueprint;
}

}  // namespace jw::glyphs

#pragma once
// Blueprints of simple solids made of particles on a cubic lattice: boxes and balls for obstacles
// made of particles, tests and benchmarks. Letters get theirs from the glyph generator; the
// cluster builder here serves both.

#include <glm/glm.hpp>

#include "engine/softbody/ParticleBlueprint.h"

namespace jw::softbody {

class BlueprintBuilder {
public:
    // counts.x * counts.y * counts.z particles `spacing` apart, radius spacing / 2, centred.
    static ParticleBlueprint Box(glm::ivec3 counts, float spacing, float particleMass = 0.01f);
    // Lattice points inside a ball of the given radius (at least one particle), centred.
    static ParticleBlueprint Ball(float radius, float spacing, float particleMass = 0.01f);
    // Replaces the clusters with overlapping ones: seeds on a lattice `clusterSpacing` apart,
    // each taking the particles within 0.55 * clusterSpacing * sqrt(3) of it (a little more than
    // half a seed cell's diagonal), so neighbouring
    // clusters share particles and every particle is in at least one. Seeds that would gather
    // fewer than four particles are dropped and their particles join the nearest kept cluster.
    static void MakeClusters(ParticleBlueprint& blueprint, float clusterSpacing);
};

}  // namespace jw::softbody

#pragma once
// Runs the pile scene on Bullet's own soft bodies, for comparison: each body has the nodes of our
// blueprint (same count, same lattice), links to its lattice neighbours, pose matching, and
// cluster collisions between soft bodies and against the walls.

#include <vector>

#include "PileScene.h"
#include "engine/softbody/ParticleBlueprint.h"

SceneFigures RunBulletPile(const PileScene& scene,
                           const std::vector<const jw::softbody::ParticleBlueprint*>& blueprints, float seconds);

#pragma once
// Runs the pile scene on our particle solver.

#include <vector>

#include "PileScene.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/softbody/SolverSettings.h"

// Body i uses blueprints[i % blueprints.size()].
SceneFigures RunOurPile(const PileScene& scene, const std::vector<const jw::softbody::ParticleBlueprint*>& blueprints,
                        const jw::softbody::SolverSettings& settings, float seconds);

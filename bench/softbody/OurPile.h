#pragma once
// Runs the pile scene on our particle solver.

#include "PileScene.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/softbody/SolverSettings.h"

SceneFigures RunOurPile(const PileScene& scene, const jw::softbody::ParticleBlueprint& blueprint,
                        const jw::softbody::SolverSettings& settings, float seconds);

#pragma once
// Runs the pile scene on our particle solver.

#include <vector>

#include "PileScene.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/softbody/SolverSettings.h"

// Which steps the solver's stages are timed over: timing costs a clock read per stage, so the
// whole run is timed only where its stages are wanted.
enum class StageWindow { LastSecond, WholeRun };

// Body i uses blueprints[i % blueprints.size()].
SceneFigures RunOurPile(const PileScene& scene, const std::vector<const jw::softbody::ParticleBlueprint*>& blueprints,
                        const jw::softbody::SolverSettings& settings, float seconds,
                        StageWindow window = StageWindow::LastSecond);

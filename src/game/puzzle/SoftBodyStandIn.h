#pragma once
// The names the flow tests' scene files still give the soft bodies, kept on top of the engine's
// own: StandInSolver is a softbody::SoftBodySolver that makes sure soft bodies are stepped, and
// StandInSoftBody a softbody::SoftBodyActor that finds its blueprint from the letter mesh its
// renderer shows. The game itself names SoftBodySolver, SoftBodyActor and SoftBodySkinner (see
// content/templates/letters); once no scene file names these two, delete this pair.

#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySolver.h"

namespace jw::game {

class StandInSolver final : public softbody::SoftBodySolver {
    JW_COMPONENT(StandInSolver)

public:
    void Awake() override;
};

class StandInSoftBody final : public softbody::SoftBodyActor {
    JW_COMPONENT(StandInSoftBody)

public:
    void OnEnable() override;
};

}  // namespace jw::game

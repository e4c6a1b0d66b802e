#pragma once
// The soft-body solvers of one scene, in the order they were enabled, for the fixed-step system.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace jw::softbody {

class SoftBodySolver;

class SoftBodyWorld : public SceneExtension {
public:
    explicit SoftBodyWorld(Scene&) {}
    void Add(SoftBodySolver& solver);
    void Remove(SoftBodySolver& solver);
    // Live solvers; a copy, so a solver disabled during a step does not disturb the loop.
    std::vector<Ref<SoftBodySolver>> Solvers() const { return _solvers; }

private:
    std::vector<Ref<SoftBodySolver>> _solvers;
};

}  // namespace jw::softbody

/*
 * Keeps a scene's list of solvers: adding removes any earlier entry first, so a solver enabled
 * again moves to the end, and removing also drops dead references.
 */
#include "engine/softbody/SoftBodyWorld.h"

#include <algorithm>

#include "engine/softbody/SoftBodySolver.h"

namespace jw::softbody {

void SoftBodyWorld::Add(SoftBodySolver& solver) {
    Remove(solver);
    _solvers.emplace_back(&solver);
}

void SoftBodyWorld::Remove(SoftBodySolver& solver) {
    _solvers.erase(std::remove_if(_solvers.begin(), _solvers.end(),
                                  [&](const Ref<SoftBodySolver>& r) { return !r || r.Get() == &solver; }),
                   _solvers.end());
}

}  // namespace jw::softbody

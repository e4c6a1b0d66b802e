#pragma once
// Installs the soft-body module into an engine: its component types for scene files, and the
// fixed-step system that steps every scene's solvers before the rigid bodies
// (system_order::kSoftBodies). Scenes that own their physics are left to their owners, who call
// SoftBodySolver::Step. Installing twice changes nothing.

namespace jw {
class Engine;
}

namespace jw::softbody {

void Install(Engine& engine);

}  // namespace jw::softbody

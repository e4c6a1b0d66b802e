#pragma once
// The soft-body module's entry points: registering its component types, and installing the
// fixed-step system that steps every scene's solvers before the rigid bodies.

namespace jw {
class ComponentRegistry;
class Engine;
}  // namespace jw

namespace jw::softbody {

void RegisterSoftbodyTypes(ComponentRegistry& registry);

class SoftBodies {
public:
    // Registers the types and adds the system (system_order::kSoftBodies). Scenes that own their
    // physics are left to their owners, who call SoftBodySolver::Step. Installing twice changes
    // nothing.
    static void Install(Engine& engine);
};

}  // namespace jw::softbody

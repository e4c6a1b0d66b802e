/*
 * Hooks soft bodies into the engine's fixed step. Install registers the component types and adds
 * one system, which goes from each eligible scene to its SoftBodyWorld and steps the active
 * solvers listed there.
 */
#include "engine/softbody/SoftBodyModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/softbody/ColliderAdapter.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySkinner.h"
#include "engine/softbody/SoftBodySolver.h"
#include "engine/softbody/SoftBodyWorld.h"

namespace jw::softbody {

namespace {

// Holds the flag with the engine instead of in a global, so one engine's install does not block
// another's.
struct SoftBodyService : EngineService {
    explicit SoftBodyService(Engine&) {}
    bool installed = false;
};

void RegisterTypes(ComponentRegistry& registry) {
    registry.Register<SoftBodySolver>();
    registry.Register<SoftBodyActor>();
    registry.Register<SoftBodySkinner>();
    registry.Register<ColliderAdapter>();
}

}  // namespace

void Install(Engine& engine) {
    RegisterTypes(engine.registry());
    SoftBodyService& service = engine.Service<SoftBodyService>();
    // A second system would step every solver twice per fixed step.
    if (service.installed) return;
    service.installed = true;
    engine.AddSystem(FramePhase::FixedStep, system_order::kSoftBodies, "soft bodies", [&engine] {
        const float dt = engine.time().fixedDeltaTime;
        // Scenes and solvers are taken afresh: a contact listener may load scenes or disable solvers.
        std::vector<Scene*> scenes;
        for (const auto& scene : engine.scenes().scenes()) {
            if (!scene->isDormant() && !scene->ownsPhysics()) scenes.push_back(scene.get());
        }
        for (Scene* scene : scenes) {
            SoftBodyWorld* world = scene->GetExtension<SoftBodyWorld>();
            // The world is created when a solver is first enabled in the scene, so without one
            // there is nothing to step.
            if (!world) continue;
            for (const Ref<SoftBodySolver>& r : world->Solvers()) {
                // Checked right before the step, because a solver stepped earlier in this loop may
                // have disabled this one.
                if (SoftBodySolver* s = r.Get(); s && s->isActiveAndEnabled()) s->Step(dt);
            }
        }
    });
}

}  // namespace jw::softbody

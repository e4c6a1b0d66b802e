/*
 * Registers the physics component types and adds two fixed-step systems to the engine. The first
 * moves strayed bodies to their scenes' worlds and steps the worlds; the second delivers the
 * events those steps gathered. Both pick their worlds through SteppedWorlds.
 */
#include "engine/physics/PhysicsModule.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace jw::physics {
namespace {

void RegisterTypes(ComponentRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
}

// The worlds the engine steps, by scene order; taken afresh for each pass because a handler may
// create or unload scenes.
std::vector<PhysicsWorld*> SteppedWorlds(Engine& engine) {
    std::vector<PhysicsWorld*> out;
    for (const auto& scene : engine.scenes().scenes()) {
        if (scene->isDormant() || scene->ownsPhysics()) continue;
        if (PhysicsWorld* world = scene->GetExtension<PhysicsWorld>()) out.push_back(world);
    }
    return out;
}

}  // namespace

void Install(Engine& engine) {
    PhysicsService& service = engine.Service<PhysicsService>();
    RegisterTypes(engine.registry());
    // The flag lives in the engine's service, so it is kept per engine. Without it a second call
    // would add both systems again and step each world twice per fixed step.
    if (service.installed) return;
    service.installed = true;
    engine.AddSystem(FramePhase::FixedStep, system_order::kRigidBodies, "rigid bodies", [&engine] {
        // Must come before SteppedWorlds, since a hand-over can create a world that should step in
        // this same pass.
        engine.Service<PhysicsService>().ReconcileScenes();
        const float dt = engine.time().fixedDeltaTime;
        for (PhysicsWorld* world : SteppedWorlds(engine)) world->Step(dt);
    });
    engine.AddSystem(FramePhase::FixedStep, system_order::kPhysicsEvents, "rigid-body events", [&engine] {
        PhysicsService& s = engine.Service<PhysicsService>();
        for (PhysicsWorld* world : SteppedWorlds(engine)) {
            // An earlier handler may have unloaded a scene, leaving a dangling pointer in this
            // list. Has compares addresses only, so it can be asked before the pointer is
            // followed.
            if (s.Has(world)) world->DeliverEvents();
        }
    });
}

}  // namespace jw::physics

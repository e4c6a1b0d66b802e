/*
 * Drives a ParticleSimulation from its object's lifecycle and transform, and lists it for drawing
 * while particles remain.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace jw::render {

void ParticleSystem::OnEnable() {
    if (_simulation.settings.playOnAwake) _simulation.Play();
}

void ParticleSystem::OnDisable() { _simulation.Stop(true); }

void ParticleSystem::Simulate(float deltaTime) {
    _simulation.Simulate(deltaTime, transform().position(), transform().rotation());
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Collect(CollectContext& context) {
    if (_simulation.particleCount() == 0) return;
    // The list points at _simulation itself, so this component must outlive the frame's drawing;
    // the matrix places emitter-space particles.
    context.list.particles.push_back({&_simulation, transform().localToWorldMatrix()});
}

void ParticleSystem::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("_settings", _simulation.settings);
}

}  // namespace jw::render

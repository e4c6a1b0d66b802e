#pragma once
// A particle effect on an object: the merge burst, the trail behind a flying letter copy. It
// simulates in LateUpdate on the scaled clock, after everything has moved, so a trail emits from
// where its parent really is this frame. Plays when enabled if the settings say so; disabling
// stops it and clears its particles.

#include "engine/render/ParticleSimulation.h"
#include "engine/render/Renderer.h"

namespace jw::render {

class ParticleSystem final : public Renderer {
    JW_COMPONENT(ParticleSystem)

public:
    ParticleSettings& settings() { return _simulation.settings; }
    const ParticleSettings& settings() const { return _simulation.settings; }

    void Play() { _simulation.Play(); }
    void Stop(bool clear = false) { _simulation.Stop(clear); }
    void Clear() { _simulation.Clear(); }
    bool isPlaying() const { return _simulation.isPlaying(); }
    bool isEmitting() const { return _simulation.isEmitting(); }
    bool isAlive() const { return _simulation.isAlive(); }
    std::size_t particleCount() const { return _simulation.particleCount(); }
    const ParticleSimulation& simulation() const { return _simulation; }
    // Advances by `deltaTime` at the object's current placement (LateUpdate does this each frame).
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Collect(CollectContext& context) override;
    void Reflect(FieldVisitor& v) override;

private:
    ParticleSimulation _simulation;
};

}  // namespace jw::render

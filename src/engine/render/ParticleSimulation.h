#pragma once
// The CPU side of a particle effect: emission (burst, over time, over distance), motion and
// ageing. Advanced once a frame on the scaled clock, so a paused game holds its effects. It keeps
// its own random stream: effects never draw from the game's seeded generator, which keeps game
// replays identical whatever is on screen.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/ParticleSettings.h"

namespace jw::render {

struct Particle {
    glm::vec3 position{0.0f};  // world space, or emitter space when the settings say so
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.2f;

    float life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSimulation {
public:
    ParticleSettings settings;

    // Starts a new cycle from the beginning; particles still alive stay.
    void Play();
    // Stops emitting; live particles finish their life unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }

    // Advances by `deltaTime` with the emitter at the given world placement.
    void Simulate(float deltaTime, const glm::vec3& emitterPosition, const glm::quat& emitterRotation);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isAlive() const { return _playing || !_particles.empty(); }
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    std::size_t particleCount() const { return _particles.size(); }

    // Size and colour of a particle now, by the settings' over-life curves.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

private:
    void Emit(int count, const glm::vec3& from, const glm::vec3& to, const glm::quat& rotation,
              const glm::vec3& emitterVelocity);
    float Random01();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    bool _burstDue = false;
    bool _hasLastPosition = false;
    float _time = 0.0f;
    float _timeCarry = 0.0f;
    float _distanceCarry = 0.0f;
    glm::vec3 _lastPosition{0.0f};
    std::uint64_t _rng = 0;
};

}  // namespace jw::render

/*
 * Steps an effect's particles on the CPU. Simulate ages and moves the live ones, removes the
 * expired, then has Emit append the burst and the births owed by time and distance. Play arms the
 * flags and clocks that Simulate reads, and Stop ends emission. Random values come from one
 * stream, so adding or reordering Random01 calls changes how a seeded effect looks.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace jw::render {

float ParticleSimulation::Random01() {
    // Zero marks an unseeded stream, so a seed changed after the first draw has no effect. The
    // shifts below never turn a nonzero state into zero.
    if (_rng == 0) _rng = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(settings.seed) * 0xBF58476D1CE4E5B9ULL;
    _rng ^= _rng << 13;
    _rng ^= _rng >> 7;
    _rng ^= _rng << 17;
    // The top 24 bits fit a float exactly, giving values from 0 up to but not including 1.
    return static_cast<float>(_rng >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleSimulation::Play() {
    _playing = true;
    _emitting = true;
    _burstDue = true;
    _time = 0.0f;
    _timeCarry = 0.0f;
    _distanceCarry = 0.0f;
    // Forgetting the last position keeps a restarted trail from stretching back to where the
    // emitter was before.
    _hasLastPosition = false;
}

void ParticleSimulation::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    _burstDue = false;
    if (clear) _particles.clear();
}

float ParticleSimulation::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.life(), 0.0f, 1.0f);
    // With startSize 0.2 and sizeEnd 0, a quarter of the way through life gives 0.15.
    return p.startSize * (1.0f + (settings.sizeEnd - 1.0f) * t);
}

glm::vec4 ParticleSimulation::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.life(), 0.0f, 1.0f);
    return glm::mix(settings.colorStart, settings.colorEnd, t);
}

void ParticleSimulation::Emit(int count, const glm::vec3& from, const glm::vec3& to, const glm::quat& rotation,
                              const glm::vec3& emitterVelocity) {
    // Room goes negative if maxParticles was lowered below the live count; the loop then emits
    // nothing.
    const int room = std::max(0, settings.maxParticles) - static_cast<int>(_particles.size());
    count = std::min(count, room);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        // Spread births along the path the emitter took this frame, so a fast trail stays unbroken.
        const float along = count > 1 ? (static_cast<float>(i) + Random01()) / static_cast<float>(count) : 1.0f;
        const glm::vec3 origin = glm::mix(from, to, along);

        // A random direction on the unit sphere, pulled toward forward as spread shrinks.
        const float z = Random01() * 2.0f - 1.0f;
        const float angle = Random01() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 dir(r * std::cos(angle), r * std::sin(angle), z);
        const float spread = std::clamp(settings.spread, 0.0f, 1.0f);
        // The tiny nudge avoids normalizing a zero vector when forward and an opposite direction
        // cancel at spread 0.5.
        dir = glm::normalize(glm::mix(forward, dir, spread) + glm::vec3(1e-6f));
        // With full spread, the cube root distributes births evenly through the sphere's volume
        // instead of crowding its centre.
        const float radius = settings.shapeRadius * std::cbrt(Random01());

        Particle p;
        p.position = origin + dir * radius;
        const float speed = glm::mix(settings.speedMin, settings.speedMax, Random01());
        p.velocity = dir * speed + emitterVelocity * settings.inheritVelocity;
        p.lifetime = std::max(1e-3f, glm::mix(settings.lifetimeMin, settings.lifetimeMax, Random01()));
        p.startSize = glm::mix(settings.sizeMin, settings.sizeMax, Random01());
        _particles.push_back(p);
    }
}

void ParticleSimulation::Simulate(float deltaTime, const glm::vec3& emitterPosition, const glm::quat& emitterRotation) {
    if (!(deltaTime >= 0.0f) || !std::isfinite(deltaTime)) return;
    const glm::vec3 here = settings.worldSpace ? emitterPosition : glm::vec3(0.0f);
    const glm::vec3 previous = _hasLastPosition ? _lastPosition : emitterPosition;
    // A zero step is accepted and can still release a due burst, so the division needs its own
    // guard.
    const glm::vec3 emitterVelocity = deltaTime > 0.0f ? (emitterPosition - previous) / deltaTime : glm::vec3(0.0f);
    const glm::quat rotation = settings.worldSpace ? emitterRotation : glm::quat(1, 0, 0, 0);

    // Age and move first, so particles born this frame start exactly at the emitter.
    const glm::vec3 gravity(0.0f, -settings.gravity, 0.0f);
    // Floored at 0 so strong drag stops a particle rather than reversing it: drag 5 over 0.3 s
    // would give -0.5.
    const float keep = std::max(0.0f, 1.0f - settings.drag * deltaTime);
    for (auto& p : _particles) {
        p.age += deltaTime;
        p.velocity = (p.velocity + gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        if (_burstDue) {
            Emit(settings.burstCount, here, here, rotation, emitterVelocity);
            _burstDue = false;
        }
        const float duration = std::max(settings.duration, 1e-3f);
        // A one-shot emits only for what is left of its duration: at 0.95 of 1 s, a 0.1 s step
        // emits for 0.05 s.
        const float emitTime = settings.looping ? deltaTime : std::clamp(duration - _time, 0.0f, deltaTime);
        _timeCarry += settings.rateOverTime * emitTime;
        // Whole particles are born and the fraction waits: 1.5 owed gives 1 now, and another 1.5
        // gives 2 next step.
        int count = static_cast<int>(_timeCarry);
        _timeCarry -= static_cast<float>(count);
        if (settings.rateOverDistance > 0.0f && _hasLastPosition) {
            _distanceCarry += glm::length(emitterPosition - previous) * settings.rateOverDistance;
            const int byDistance = static_cast<int>(_distanceCarry);
            _distanceCarry -= static_cast<float>(byDistance);
            count += byDistance;
        }
        const glm::vec3 from = settings.worldSpace ? previous : glm::vec3(0.0f);
        Emit(count, from, here, rotation, emitterVelocity);

        _time += deltaTime;
        if (_time >= duration) {
            if (settings.looping) {
                // The overshoot is kept, so 1.03 s in a 1 s cycle continues at 0.03; the new burst
                // goes out on the next step.
                _time = std::fmod(_time, duration);
                _burstDue = true;
            } else {
                _emitting = false;
            }
        }
    }
    // A finished one-shot effect stops playing once its last particle has died.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
    _lastPosition = emitterPosition;
    _hasLastPosition = true;
}

}  // namespace jw::render

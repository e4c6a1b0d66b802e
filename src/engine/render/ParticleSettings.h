#pragma once
// The tuning of one particle effect, as set in scene data: when and how many particles are
// born, how they move, and how their size and colour change over their life.

#include <glm/glm.hpp>

namespace jw {
class FieldVisitor;
}

namespace jw::render {

enum class ParticleBlend { Additive = 0, Alpha = 1 };

struct ParticleSettings {
    float duration = 1.0f;  // seconds of emission per cycle
    bool looping = false;
    bool playOnAwake = true;
    int maxParticles = 200;

    int burstCount = 0;             // born at the start of every cycle (the merge burst)
    float rateOverTime = 0.0f;      // particles a second while emitting
    float rateOverDistance = 0.0f;  // particles a metre the emitter moves (the trail)

    float lifetimeMin = 0.5f;
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;
    float speedMax = 3.0f;
    float sizeMin = 0.15f;  // start diameter, metres
    float sizeMax = 0.3f;
    float sizeEnd = 0.0f;  // size at the end of life as a fraction of the start size
    glm::vec4 colorStart{1.0f};
    glm::vec4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};

    float shapeRadius = 0.1f;      // particles are born inside this sphere
    float spread = 1.0f;           // 0 = along the emitter's forward, 1 = every direction
    float gravity = 0.0f;          // metres a second squared, downward
    float drag = 0.0f;             // fraction of the velocity lost a second
    float inheritVelocity = 0.0f;  // share of the emitter's own velocity a particle starts with
    bool worldSpace = true;        // false: particles move with the emitter
    ParticleBlend blend = ParticleBlend::Additive;
    int seed = 1;

    void Reflect(FieldVisitor& v);
};

}  // namespace jw::render

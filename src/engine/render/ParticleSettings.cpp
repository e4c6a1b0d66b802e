/*
 * Hands every particle setting to a field visitor under its member name.
 */
#include "engine/render/ParticleSettings.h"

#include "engine/core/Reflect.h"

namespace jw::render {

// Values pass through unchecked; ParticleSimulation limits some at use, flooring maxParticles at
// 0, clamping spread to 0..1 and treating duration as at least 0.001 seconds. A new setting needs
// its own line here to reach the visitor.
void ParticleSettings::Reflect(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("maxParticles", maxParticles);
    v.Field("burstCount", burstCount);
    v.Field("rateOverTime", rateOverTime);
    v.Field("rateOverDistance", rateOverDistance);
    v.Field("lifetimeMin", lifetimeMin);
    v.Field("lifetimeMax", lifetimeMax);
    v.Field("speedMin", speedMin);
    v.Field("speedMax", speedMax);
    v.Field("sizeMin", sizeMin);
    v.Field("sizeMax", sizeMax);
    v.Field("sizeEnd", sizeEnd);
    v.Field("colorStart", colorStart);
    v.Field("colorEnd", colorEnd);
    v.Field("shapeRadius", shapeRadius);
    v.Field("spread", spread);
    v.Field("gravity", gravity);
    v.Field("drag", drag);
    v.Field("inheritVelocity", inheritVelocity);
    v.Field("worldSpace", worldSpace);
    v.Field("blend", blend);
    v.Field("seed", seed);
}

}  // namespace jw::render

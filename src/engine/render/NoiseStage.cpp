/*
 * Turns accumulated time into smooth position and rotation offsets. Advance moves the clock and
 * the offset methods only read it, so repeated calls within a frame agree. Each axis samples its
 * own channel of Noise1, whose slopes come from hashing cell and channel, so the same settings and
 * time give the same motion.
 */
#include "engine/render/NoiseStage.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace jw::render {

namespace {

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Gradient(std::int64_t cell, std::uint32_t channel) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(cell) * 0x9E3779B9U ^ Hash(channel + 0x632BE5ABU));
    // The low 16 bits map evenly onto the range: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;  // slope in [-1, 1]
}

}  // namespace

float NoiseStage::Noise1(float t, std::uint32_t channel) {
    const float cellF = std::floor(t);
    const std::int64_t cell = static_cast<std::int64_t>(cellF);
    const float f = t - cellF;
    const float a = Gradient(cell, channel) * f;
    const float b = Gradient(cell + 1, channel) * (f - 1.0f);
    const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);  // quintic fade: smooth velocity too
    // Doubling fills the range: with slopes 1 and -1 at f = 0.5, a and b are both 0.5, so the
    // result is 1.
    return (a + (b - a) * s) * 2.0f;
}

void NoiseStage::Advance(float deltaTime) {
    // The negated test also rejects NaN, which would otherwise stick in _time.
    if (!(deltaTime > 0.0f)) return;
    _time += deltaTime * _frequency * frequencyGain;
    // Wrap long sessions so the float keeps its resolution; noise cells repeat, which nobody sees.
    if (_time > 65536.0f) _time -= 65536.0f;
}

glm::vec3 NoiseStage::PositionOffset() const {
    if (amplitudeGain == 0.0f) return glm::vec3(0.0f);
    // Each seed gets a block of 16 channels: seed 7 uses 112 to 114 here and 115 to 117 for
    // rotation.
    const std::uint32_t s = static_cast<std::uint32_t>(_seed) * 16U;
    // Shifted sample times keep the axes from all crossing zero at the same moment.
    return amplitudeGain * _positionAmplitude *
           glm::vec3(Noise1(_time, s + 0), Noise1(_time + 17.3f, s + 1), Noise1(_time + 41.1f, s + 2));
}

glm::vec3 NoiseStage::RotationOffset() const {
    if (amplitudeGain == 0.0f) return glm::vec3(0.0f);
    const std::uint32_t s = static_cast<std::uint32_t>(_seed) * 16U;
    return amplitudeGain * _rotationAmplitude *
           glm::vec3(Noise1(_time + 5.7f, s + 3), Noise1(_time + 23.9f, s + 4), Noise1(_time + 63.2f, s + 5));
}

glm::quat NoiseStage::RotationOffsetQuat() const {
    const glm::vec3 r = glm::radians(RotationOffset());
    // z, then x, then y, as every rotation in this engine.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void NoiseStage::Reflect(FieldVisitor& v) {
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("frequencyGain", frequencyGain);
    v.Field("_positionAmplitude", _positionAmplitude);
    v.Field("_rotationAmplitude", _rotationAmplitude);
    v.Field("_frequency", _frequency);
    v.Field("_seed", _seed);
}

}  // namespace jw::render

#pragma once
// The camera's procedural noise: smooth gradient noise on position and rotation, scaled by an
// amplitude gain (what a camera shake drives) and sped up by a frequency gain. With the amplitude
// gain at 0 the offsets are exactly zero, so a camera at rest is perfectly still.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw {
class FieldVisitor;
}

namespace jw::render {

class NoiseStage {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    void Advance(float deltaTime);
    glm::vec3 PositionOffset() const;  // metres, in the camera's own axes
    glm::vec3 RotationOffset() const;  // degrees about x, y, z
    glm::quat RotationOffsetQuat() const;
    void Reset() { _time = 0.0f; }
    float time() const { return _time; }

    // Smooth noise in [-1, 1] with value 0 at every integer; exposed for tests.
    static float Noise1(float t, std::uint32_t channel);

    void Reflect(FieldVisitor& v);

private:
    glm::vec3 _positionAmplitude{0.06f, 0.06f, 0.03f};
    glm::vec3 _rotationAmplitude{0.6f, 0.6f, 0.9f};
    float _frequency = 2.5f;  // noise cycles a second at frequency gain 1
    int _seed = 7;
    float _time = 0.0f;
};

}  // namespace jw::render

/*
 * Adds a small turn to the rotation each frame and, when orbiting, sets the position from the
 * summed clock around the place the object had at Start.
 */
#include "game/showcase/Spinner.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace jw::game {

void Spinner::Start() { _centre = transform().localPosition(); }

void Spinner::Update() {
    const float dt = Time::deltaTime();
    _clock += dt;
    // Multiplied on the left, so the turn is about the parent's y axis even when the object itself
    // is tilted.
    transform().SetLocalRotation(glm::angleAxis(glm::radians(_degreesPerSecond * dt), glm::vec3(0, 1, 0)) *
                                 transform().localRotation());
    if (_orbitRadius > 0.0f && _orbitSeconds > 0.0f) {
        const float a = glm::two_pi<float>() * _clock / _orbitSeconds;
        transform().SetLocalPosition(_centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * _orbitRadius);
    }
}

}  // namespace jw::game

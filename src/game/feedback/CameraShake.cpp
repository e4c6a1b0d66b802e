#include "game/feedback/CameraShake.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace jw::game {

void CameraShake::Awake() {
    virtualCamera = GetComponent<render::Camera>();
    noiseComponent = virtualCamera ? &virtualCamera->noise() : &_ownNoise;
}

// The amplitude is left for the next frame to set, so a shake starts at its full power then.
void CameraShake::Shake(float power, float duration) {
    shakePower = power;
    shakeDurationBase = duration;
    shakeDurationCurrent = duration;
}

void CameraShake::UpdateShake() {
    if (shakeDurationCurrent <= 0.0f) return;
    shakeDurationCurrent -= Time::deltaTime();
    if (shakeDurationCurrent <= 0.0f) {
        shakeDurationCurrent = 0.0f;
        noiseComponent->amplitudeGain = 0.0f;
        return;
    }
    noiseComponent->amplitudeGain = shakePower * std::min(1.0f, shakeDurationCurrent / shakeDurationBase);
}

}  // namespace jw::game

/*
 * Searches the scene again on each call, so a shaker from an earlier call is not reused.
 */
#include "game/feedback/ShakeCamera.h"

#include "engine/core/Scene.h"
#include "game/feedback/CameraShake.h"

namespace jw::game {

void ShakeCamera::ShakeIt(float _power, float _duration) {
    cameraShake = scene().FindObjectOfType<CameraShake>();
    cameraShake->Shake(_power, _duration);
}

}  // namespace jw::game

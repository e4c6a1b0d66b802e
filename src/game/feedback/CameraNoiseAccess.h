#pragma once
// Adapter until the render module's camera component lands: finds the noise stage of the virtual
// camera on a camera object. Returns nullptr when the object has no camera with a noise stage.

#include "engine/core/GameObject.h"
#include "engine/render/NoiseStage.h"

namespace jw::game {

inline render::NoiseStage* FindCameraNoise(GameObject& /*cameraObject*/) { return nullptr; }

}  // namespace jw::game

#include "game/feedback/ShakeIt.h"

#include "engine/core/ObjectApi.h"
#include "game/feedback/CameraShake.h"

namespace jw::game {

Ref<ShakeIt> ShakeIt::instance;

void ShakeIt::Awake() {
    if (instance && instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
}

void ShakeIt::ShakeCamera(float power, float duration) {
    if (cameras.empty() || !cameras[0]) return;
    for (const Ref<GameObject>& camera : cameras) {
        // Every entry must be a live camera with a CameraShake; a broken one stops the rest.
        CameraShake* shake = camera->GetComponent<CameraShake>();
        if (!shake) throw MissingReferenceError("camera '" + camera->Path() + "' has no CameraShake");
        shake->Shake(power, duration);
    }
}

void ShakeIt::SetCamera(GameObject* camera) {
    if (cameras.empty()) cameras.resize(1);
    cameras[0] = camera;
}

}  // namespace jw::game

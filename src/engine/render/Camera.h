#pragma once
// The scene's camera: a perspective lens on its object's transform (looking along the object's
// +z), the background behind the world, and the noise stage a camera shake drives. The noise moves
// only the view, never the transform, so game code reading the camera's position sees it at rest.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/NoiseStage.h"
#include "engine/render/ViewSetup.h"

namespace jw::render {

struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera final : public Component {
    JW_COMPONENT(Camera)

public:
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClip() const { return _nearClip; }
    float farClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip) {
        _nearClip = nearClip;
        _farClip = farClip;
    }
    int depth() const { return _depth; }  // cameras draw by ascending depth; the first clears
    Background& background() { return _background; }

    NoiseStage& noise() { return _noise; }
    const NoiseStage& noise() const { return _noise; }

    // This frame's view: the transform with the noise stage's offsets applied.
    CameraView View() const;
    // The transform alone, as game logic should reason about it.
    CameraView RestView() const;

    // Pixels with the origin at the bottom left; z of the result is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    CameraRay ScreenPointToRay(glm::vec2 pixel, glm::vec2 screenSize) const;

    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.1f;
    float _farClip = 200.0f;
    int _depth = 0;
    Background _background;
    NoiseStage _noise;
};

}  // namespace jw::render

/*
 * Turns the object's transform and the lens fields into view data. RestView builds the view from
 * the transform alone, View layers the noise stage's offsets over it, and both point conversions
 * start from RestView, so projecting and picking ignore a shake.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace jw::render {

namespace {

// Scene files give colours and modes as plain fields; the struct keeps them together.
void ReflectBackground(FieldVisitor& v, Background& b) {
    v.Field("_clearMode", b.mode);
    v.Field("_backgroundColor", b.color);
    v.Field("_gradientTop", b.top);
    v.Field("_gradientBottom", b.bottom);
}

}  // namespace

CameraView Camera::RestView() const {
    CameraView view;
    view.position = transform().position();
    view.rotation = transform().rotation();
    view.fieldOfView = _fieldOfView;
    view.nearClip = _nearClip;
    view.farClip = _farClip;
    view.background = _background;
    return view;
}

CameraView Camera::View() const {
    CameraView view = RestView();
    // Offsets are in the camera's own axes, so a shake reads the same whichever way it looks.
    view.position += view.rotation * _noise.PositionOffset();
    // This follows the position step so that the offset is turned by the rest rotation, not the
    // shaken one.
    view.rotation = view.rotation * _noise.RotationOffsetQuat();
    return view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const CameraView view = RestView();
    const glm::vec4 clip =
        view.Projection(screenSize.x / std::max(screenSize.y, 1.0f)) * view.View() * glm::vec4(world, 1.0f);
    // A point level with the camera has w near 0, and the small substitute keeps the division
    // finite. Negative w passes through, so a point behind the camera gives a negative z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, clip.w};
}

CameraRay Camera::ScreenPointToRay(glm::vec2 pixel, glm::vec2 screenSize) const {
    const CameraView view = RestView();
    const glm::mat4 inverse = glm::inverse(view.Projection(screenSize.x / std::max(screenSize.y, 1.0f)) * view.View());
    // Maps pixels to -1..1: x = 600 on a width of 800 gives 0.5.
    const glm::vec2 ndc = pixel / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f;
    // Depths -1 and 1 are GL's near and far planes, so the ray starts on the near plane, not at
    // the camera.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

void Camera::LateUpdate() { _noise.Advance(Time::deltaTime()); }

void Camera::Reflect(FieldVisitor& v) {
    v.Field("_fieldOfView", _fieldOfView);
    v.Field("_nearClip", _nearClip);
    v.Field("_farClip", _farClip);
    v.Field("_depth", _depth);
    ReflectBackground(v, _background);
    v.Field("_noise", _noise);
}

}  // namespace jw::render

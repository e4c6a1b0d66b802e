/*
 * Builds a camera's view and projection matrices, clamping the lens values so that a zero or
 * extreme setting still gives a usable projection.
 */
#include "engine/render/ViewSetup.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace jw::render {

glm::mat4 CameraView::View() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(world);
}

glm::mat4 CameraView::Projection(float aspect) const {
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float nearZ = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero.
    const float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearZ, farZ);
}

}  // namespace jw::render

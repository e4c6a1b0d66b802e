#include "game/stage/ViewFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace jw::game {

float ViewFit::FitDistance(glm::vec2 size, float verticalFovDegrees, float aspect) {
    const float tanHalf = std::tan(glm::radians(std::clamp(verticalFovDegrees, 1.0f, 179.0f)) * 0.5f);
    const float forHeight = size.y * 0.5f / tanHalf;
    const float forWidth = size.x * 0.5f / (tanHalf * std::max(aspect, 1e-4f));
    return std::max(forHeight, forWidth);
}

void ViewFit::LateUpdate() {
    const render::Camera* camera = GetComponent<render::Camera>();
    if (!camera) return;
    const glm::ivec2 screen = input::Screen::Get().size();
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(std::max(screen.y, 1));
    const float distance = FitDistance(_size, camera->fieldOfView(), aspect);
    transform().SetPosition(_center - transform().forward() * distance);
}

}  // namespace jw::game

#include "game/stage/ViewFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace jw::game {

namespace {

float TanHalf(float verticalFovDegrees) {
    return std::tan(glm::radians(std::clamp(verticalFovDegrees, 1.0f, 179.0f)) * 0.5f);
}

}  // namespace

float ViewFit::FitDistance(glm::vec2 size, float verticalFovDegrees, float aspect) {
    const float tanHalf = TanHalf(verticalFovDegrees);
    const float forHeight = size.y * 0.5f / tanHalf;
    const float forWidth = size.x * 0.5f / (tanHalf * std::max(aspect, 1e-4f));
    return std::max(forHeight, forWidth);
}

glm::vec3 ViewFit::FitPoints(const std::vector<glm::vec3>& points, glm::vec3 center, glm::vec3 right, glm::vec3 up,
                             glm::vec3 forward, float verticalFovDegrees, float aspect, Window window, float nearest) {
    // Slopes of the screen's edges: a point at depth z and offset s from the view axis is seen at
    // s / (z * slope) in device coordinates.
    const glm::vec2 slope(TanHalf(verticalFovDegrees) * std::max(aspect, 1e-4f), TanHalf(verticalFovDegrees));
    const glm::vec2 mid = (window.min + window.max) * 0.5f;
    const glm::vec2 half = glm::max((window.max - window.min) * 0.5f, glm::vec2(1e-3f));
    // With the camera d back and moved across by c, a point `along` ahead of the centre and `side`
    // off its axis is seen at (side - c) / (slope * (along + d)). It is inside the window when
    // side - (mid + half) * k <= c <= side - (mid - half) * k, k = slope * (along + d): every
    // point's bounds move with d at the same rate, so the tightest of them, low - high, shrinks by
    // 2 * half * slope a metre back, and the nearest distance where some c is left follows at once.
    glm::vec2 low(-1e30f), high(1e30f);
    float distance = nearest;
    for (const glm::vec3& p : points) {
        const glm::vec3 offset = p - center;
        const float along = glm::dot(offset, forward);
        const glm::vec2 side(glm::dot(offset, right), glm::dot(offset, up));
        low = glm::max(low, side - (mid + half) * slope * along);
        high = glm::min(high, side - (mid - half) * slope * along);
        distance = std::max(distance, nearest - along);  // every point ahead of the camera
    }
    if (points.empty()) return center - forward * distance;
    const glm::vec2 need = (low - high) / (2.0f * half * slope);
    distance = std::max({distance, need.x, need.y});
    // Across, `center` stays at the window's centre as far as the points let it: on the axis that
    // set the distance they touch both edges of the window, and on the other the view keeps the
    // framing the scene was made with.
    const glm::vec2 across = glm::clamp(-slope * mid * distance, low - (mid + half) * slope * distance,
                                        high - (mid - half) * slope * distance);
    return center - forward * distance + right * across.x + up * across.y;
}

ViewFit::Window ViewFit::ViewWindow() const {
    const input::Screen& screen = input::Screen::Get();
    const input::PixelRect safe = screen.safeArea();
    const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    const float top = safe.y + safe.height - _topBand * size.y;
    const float bottom = safe.y + _bottomBand * size.y;
    Window w;
    w.min = glm::vec2(safe.x, std::min(bottom, top)) / size * 2.0f - 1.0f;
    w.max = glm::vec2(safe.x + safe.width, std::max(bottom, top)) / size * 2.0f - 1.0f;
    return w;
}

std::vector<glm::vec3> ViewFit::KeptPoints() const {
    std::vector<glm::vec3> points;
    const glm::vec3 right = transform().right(), up = transform().up();
    if (_size.x > 0.0f || _size.y > 0.0f)
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) points.push_back(_center + right * (sx * _size.x) + up * (sy * _size.y));
    for (const KeptBox& box : _keep)
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f}) points.push_back(box.center + box.size * glm::vec3(sx, sy, sz));
    return points;
}

void ViewFit::Fit() {
    const render::Camera* camera = GetComponent<render::Camera>();
    if (!camera) return;
    const glm::ivec2 screen = input::Screen::Get().size();
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(std::max(screen.y, 1));
    transform().SetPosition(FitPoints(KeptPoints(), _center, transform().right(), transform().up(),
                                      transform().forward(), camera->fieldOfView(), aspect, ViewWindow(),
                                      camera->nearClip() + 0.5f));
}

}  // namespace jw::game

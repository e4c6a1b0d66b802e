#include "game/stage/FitBetween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace jw::game {

render::Camera* FitBetween::FindCamera() const {
    if (!_camera) _camera = scene().FindObjectOfType<render::Camera>();
    return _camera.Get();
}

ui::Rect FitBetween::Gap() const {
    const glm::vec2 size(input::Screen::Get().size());
    ui::Rect gap{{0.0f, 0.0f}, size};
    const render::Camera* camera = FindCamera();
    if (!camera) return gap;
    // Every corner of a box, so a box seen from above or below is met at its nearest edge.
    const auto heights = [&](const KeptBox& box, float& low, float& high) {
        low = 1e30f;
        high = -1e30f;
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f}) {
                    const float y = camera->WorldToScreenPoint(box.center + box.size * glm::vec3(sx, sy, sz), size).y;
                    low = std::min(low, y);
                    high = std::max(high, y);
                }
    };
    float low = 0.0f, high = 0.0f;
    if (!_above.empty()) gap.max.y = 1e30f;
    for (const KeptBox& box : _above) {
        heights(box, low, high);
        gap.max.y = std::min(gap.max.y, low);
    }
    if (!_below.empty()) gap.min.y = -1e30f;
    for (const KeptBox& box : _below) {
        heights(box, low, high);
        gap.min.y = std::max(gap.min.y, high);
    }
    return gap;
}

void FitBetween::Place() {
    auto* rect = GetComponent<ui::RectTransform>();
    render::Camera* camera = FindCamera();
    if (!rect || (_above.empty() && _below.empty()) || !camera) return;
    if (auto* fit = camera->GetComponent<ViewFit>()) fit->Fit();
    const ui::Rect gap = Gap();
    const ui::Placement placement = rect->placement();
    const ui::Rect now = placement.screenRect();
    const glm::vec2 pivot = now.PointAt(rect->pivot());
    // How far the rectangle moves up: its centre to half way across the gap, or its bottom to the
    // margin above the boxes below; the pivot moves with it.
    const float rise = _onBelow ? gap.min.y + _margin * placement.scaleFactor - now.min.y
                                : 0.5f * (gap.min.y + gap.max.y) - now.center().y;
    rect->SetPivotScreenPosition({pivot.x, pivot.y + rise});
}

}  // namespace jw::game

#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace jw::ui {

void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 shift = v - offsetMin();
    _sizeDelta -= shift;
    _anchoredPosition += shift * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 shift = v - offsetMax();
    _sizeDelta += shift;
    _anchoredPosition += shift * _pivot;
}

Rect RectTransform::LayoutIn(const Rect& parent) const {
    return {parent.PointAt(_anchorMin) + offsetMin(), parent.PointAt(_anchorMax) + offsetMax()};
}

void RectTransform::SetPivotScreenPosition(glm::vec2 pixels) {
    // The root of a canvas is the screen itself and does not move.
    if (gameObject().GetComponent<Canvas>()) return;
    const glm::vec2 screen(input::Screen::Get().size());
    Placement parent;
    if (const Transform* p = transform().parent()) {
        parent = Layout::Of(p->gameObject(), screen);
    } else {
        parent.rect = {glm::vec2(0.0f), screen};
    }
    const glm::vec2 local = parent.toCanvas.Invert(pixels / parent.scaleFactor);
    // The pivot sits at the anchors' point (interpolated by the pivot) plus the anchored position.
    const glm::vec2 anchorPoint = parent.rect.PointAt(glm::mix(_anchorMin, _anchorMax, _pivot));
    _anchoredPosition = local - anchorPoint;
}

}  // namespace jw::ui

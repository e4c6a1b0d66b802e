#include "game/stage/WrapBeside.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace jw::game {

void WrapBeside::Place() {
    auto* rect = GetComponent<ui::RectTransform>();
    const GameObject* neighbour = _neighbour.Get();
    const ui::RectTransform* other = neighbour ? neighbour->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect || !other) return;
    if (!_sceneKept) {
        _scenePosition = rect->anchoredPosition();
        _sceneKept = true;
    }
    const ui::Placement placement = rect->placement();
    const ui::Rect now = placement.screenRect();
    const ui::Rect next = other->screenRect();
    const float gap = _gap * placement.scaleFactor;
    const input::PixelRect safe = input::Screen::Get().safeArea();
    // Where the panel's lower left corner goes; the pivot follows it, the panel's size unchanged.
    glm::vec2 corner{next.min.x - gap - now.width(), next.min.y};
    if (corner.x < static_cast<float>(safe.x) + gap) {
        if (!_above) {
            rect->SetAnchoredPosition(_scenePosition);
            return;
        }
        corner = {next.center().x - 0.5f * now.width(), next.max.y + gap};
    }
    const glm::vec2 pivot = now.PointAt(rect->pivot());
    rect->SetPivotScreenPosition(pivot + corner - now.min);
}

}  // namespace jw::game

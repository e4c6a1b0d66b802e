#include "game/shell/SafeArea.h"

#include "engine/core/GameObject.h"

namespace jw::game {

// Computed once: a later rotation or resize is not followed.
void SafeArea::Awake() {
    _rectTransform = GetComponent<ui::RectTransform>();
    const input::Screen& screen = input::Screen::Get();
    _safeArea = screen.safeArea();
    _minAnchor = {_safeArea.x, _safeArea.y};
    _maxAnchor = {_safeArea.x + _safeArea.width, _safeArea.y + _safeArea.height};
    const auto width = static_cast<float>(screen.width());
    const auto height = static_cast<float>(screen.height());
    _minAnchor.x /= width;
    _maxAnchor.x /= width;
    _minAnchor.y /= height;
    _maxAnchor.y /= height;
    if (!_rectTransform)
        throw MissingReferenceError("SafeArea on '" + gameObject().Path() + "' needs a RectTransform on its object");
    // The anchors as the scene set them, taken as fractions of the safe area instead of the screen.
    const glm::vec2 span = _maxAnchor - _minAnchor;
    const glm::vec2 min = _rectTransform->anchorMin(), max = _rectTransform->anchorMax();
    _rectTransform->SetAnchorMin(_minAnchor + min * span);
    _rectTransform->SetAnchorMax(_minAnchor + max * span);
}

}  // namespace jw::game

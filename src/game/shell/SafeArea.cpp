#include "game/shell/SafeArea.h"

#include "engine/core/GameObject.h"

namespace jw::game {

void SafeArea::Awake() {
    _rectTransform = GetComponent<ui::RectTransform>();
    if (!_rectTransform)
        throw MissingReferenceError("SafeArea on '" + gameObject().Path() + "' needs a RectTransform on its object");
    _sceneMin = _rectTransform->anchorMin();
    _sceneMax = _rectTransform->anchorMax();
    _screenSize = glm::ivec2(0);
    Fit();
}

// A panel hidden while the screen turned catches up when it shows again.
void SafeArea::OnEnable() { Fit(); }

// In Update, after the platform has taken the frame's resize, so the frame draws the new fit.
void SafeArea::Update() { Fit(); }

void SafeArea::Fit() {
    if (!_rectTransform) return;
    const input::Screen& screen = input::Screen::Get();
    const input::PixelRect safe = screen.safeArea();
    if (screen.size() == _screenSize && safe == _safeArea) return;
    _screenSize = screen.size();
    _safeArea = safe;
    const glm::vec2 size(_screenSize);
    _minAnchor = glm::vec2(safe.x, safe.y) / size;
    _maxAnchor = glm::vec2(safe.x + safe.width, safe.y + safe.height) / size;
    // The scene's anchors, taken as fractions of the safe area instead of the screen.
    const glm::vec2 span = _maxAnchor - _minAnchor;
    _rectTransform->SetAnchorMin(_minAnchor + _sceneMin * span);
    _rectTransform->SetAnchorMax(_minAnchor + _sceneMax * span);
}

}  // namespace jw::game

#pragma once
// Fits a panel to the part of the screen no notch, cut-out or rounded corner covers, by moving
// its anchors into that part: a panel stretched over the whole screen is stretched over the safe
// area, and a button anchored to the top right corner keeps to the safe area's top right corner.
// The anchors the scene set are kept as fractions of the safe area, so they are fitted again
// whenever the screen or its safe area changes (a resize, a rotation). Its offsets stay as the
// scene set them.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace jw::game {

class SafeArea final : public Component {
    JW_COMPONENT(SafeArea)

public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    const input::PixelRect& safeArea() const { return _safeArea; }
    // The safe area as fractions of the screen: the anchors of a panel that fills it.
    glm::vec2 minAnchor() const { return _minAnchor; }
    glm::vec2 maxAnchor() const { return _maxAnchor; }

private:
    // Fits the anchors to the screen as it is now, unless they already are.
    void Fit();

    Ref<ui::RectTransform> _rectTransform;
    glm::vec2 _sceneMin{0.0f}, _sceneMax{1.0f};  // the anchors as the scene set them
    glm::ivec2 _screenSize{0};                   // the screen the anchors were last fitted to
    input::PixelRect _safeArea;
    glm::vec2 _minAnchor{0.0f};
    glm::vec2 _maxAnchor{1.0f};
};

}  // namespace jw::game

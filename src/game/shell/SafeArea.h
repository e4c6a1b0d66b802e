#pragma once
// Fits a panel to the part of the screen no notch, cut-out or rounded corner covers, by moving
// its anchors into that part once, when the component is created: a panel stretched over the whole
// screen is stretched over the safe area, and a button anchored to the top right corner keeps to
// the safe area's top right corner. Its offsets stay as the scene set them.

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

    const input::PixelRect& safeArea() const { return _safeArea; }
    // The safe area as fractions of the screen: the anchors of a panel that fills it.
    glm::vec2 minAnchor() const { return _minAnchor; }
    glm::vec2 maxAnchor() const { return _maxAnchor; }

private:
    Ref<ui::RectTransform> _rectTransform;
    input::PixelRect _safeArea;
    glm::vec2 _minAnchor{0.0f};
    glm::vec2 _maxAnchor{1.0f};
};

}  // namespace jw::game

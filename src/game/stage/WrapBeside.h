#pragma once
// Lays an interface panel out beside another, as a row that wraps: to the left of `_neighbour`,
// their bottoms level, where the safe area leaves room for it there; otherwise above it, centred
// on it (or, with `_above` off, where the scene put it). A tutorial hint placed by it keeps the alphabet strip readable on a narrow phone, where it
// stands above the strip, and keeps to the screen's free bottom corner on a wide monitor, where
// above the strip would cover the boards. The two may sit on different canvases: both are placed
// on the screen, in pixels. `_gap` is the room left between them, in the panel's canvas units.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class WrapBeside final : public Component {
    JW_COMPONENT(WrapBeside)

public:
    // Moves the panel beside or above its neighbour now.
    void Place();

    // Placed as it shows, so it never shows a frame at its scene place, and every frame while shown.
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
    void Reflect(FieldVisitor& v) override {
        v.Field("_neighbour", _neighbour);
        v.Field("_gap", _gap);
        v.Field("_above", _above);
    }

private:
    Ref<GameObject> _neighbour;
    float _gap = 20.0f;
    bool _above = true;
    // The panel's place as the scene set it, for a screen with no room beside the neighbour.
    bool _sceneKept = false;
    glm::vec2 _scenePosition{0.0f};
};

}  // namespace jw::game

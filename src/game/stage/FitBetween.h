#pragma once
// Keeps an interface panel in the gap the stage leaves on the screen: its centre, on the panel's
// own column, half way between the lowest point of the boxes `_above` and the highest point of the
// boxes `_below`, as the scene's camera sees them. The camera's view fit moves the stage with the
// screen's shape and its safe area, so the gap moves too: a start card placed by it stays between
// the goal word and the boards on a tall phone and on a wide monitor alike. It moves the panel only,
// never scales it, so its text keeps its size; a gap shorter than the panel leaves it centred on the
// gap. With `_onBelow` it stands `_margin` (canvas units) above the boxes below instead, and reaches
// up into the gap as far as it must: a panel that may cover some of what lies above, never what
// lies below. Boxes are given in the world, as the view fit's own.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "game/stage/ViewFit.h"

namespace jw::render {
class Camera;
}

namespace jw::game {

class FitBetween final : public Component {
    JW_COMPONENT(FitBetween)

public:
    // The gap on this screen, in pixels from the bottom: `min.y` the highest point of the boxes
    // below, `max.y` the lowest of those above (the screen's edges where a side has none); x spans
    // the screen.
    ui::Rect Gap() const;
    // Moves the panel into the gap now, the camera fitted to the screen first (its view fit, where
    // it has one), so a panel that shows in the frame the scene loads is in its place at once.
    void Place();

    // Placed as it shows, before any press can reach it, and every frame while it is shown.
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
    void Reflect(FieldVisitor& v) override {
        v.Field("_above", _above);
        v.Field("_below", _below);
        v.Field("_onBelow", _onBelow);
        v.Field("_margin", _margin);
    }

private:
    render::Camera* FindCamera() const;

    std::vector<KeptBox> _above;
    std::vector<KeptBox> _below;
    bool _onBelow = false;
    float _margin = 0.0f;
    mutable Ref<render::Camera> _camera;
};

}  // namespace jw::game

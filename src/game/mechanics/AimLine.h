#pragma once
// The drag-and-drop mechanic's aim line: a straight segment from the bottom of the letter in hand
// down to whatever lies below it, re-cast every handled frame while the player holds. It lives on
// the mover's object, whose down axis is the direction of the ray.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::render {
class LineRenderer;
}

namespace jw::game {

class AimLine : public Component {
    JW_COMPONENT(AimLine)

public:
    void OnEnable() override;

    // Hiding also drops the points, so the next press shows nothing until a ray hits.
    void ChangeRenderState(bool state);
    // A ray that hits nothing leaves the line as it was.
    void RenderLine(const glm::vec3& letterPosition);

private:
    Ref<render::LineRenderer> _lineRenderer;
};

}  // namespace jw::game

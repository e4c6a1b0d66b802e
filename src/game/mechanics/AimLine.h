#pragma once
// interface first written by the letters helper: the drag-and-drop mechanic's downward aim line on
// the mover's object. The base mover only finds it; the first mechanic draws with it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::game {

class AimLine : public Component {
    JW_COMPONENT(AimLine)

public:
    void ChangeRenderState(bool state);
    void RenderLine(const glm::vec3& letterPosition);
};

}  // namespace jw::game

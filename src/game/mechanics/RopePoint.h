#pragma once
// Marks one anchor of the slingshot's rope among the rope object's descendants; the first two, in
// hierarchy order, hold the rope's ends.

#include "engine/core/Component.h"

namespace jw::game {

class RopePoint final : public Component {
    JW_COMPONENT(RopePoint)
};

}  // namespace jw::game

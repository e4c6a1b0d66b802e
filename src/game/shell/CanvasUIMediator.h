#pragma once
// A placeholder on the simpler screen layer's canvas: it does nothing at start or per frame.

#include "engine/core/Component.h"

namespace jw::game {

class CanvasUIMediator final : public Component {
    JW_COMPONENT(CanvasUIMediator)

public:
    void Start() override {}
    void Update() override {}
};

}  // namespace jw::game

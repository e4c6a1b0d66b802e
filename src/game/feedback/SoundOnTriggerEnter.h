#pragma once
// Kept for scenes that still carry it: its contact handler plays nothing.

#include "engine/core/Component.h"

namespace jw::game {

class SoundOnTriggerEnter final : public Component {
    JW_COMPONENT(SoundOnTriggerEnter)
public:
    void OnTriggerEnter(Component& /*otherCollider*/) override {}
};

}  // namespace jw::game

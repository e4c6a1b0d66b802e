#pragma once
// The scene's handle on the haptics library's global enable flag. It keeps no state of its own and
// stores nothing: the game's vibration switch decides the flag and sets it here.

#include "engine/core/Component.h"

namespace jw::haptics {

class HapticReceiver : public Component {
    JW_COMPONENT(HapticReceiver)

public:
    bool hapticsEnabled() const;
    void SetHapticsEnabled(bool enabled);
};

}  // namespace jw::haptics

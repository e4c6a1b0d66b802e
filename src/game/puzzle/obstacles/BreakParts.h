#pragma once
// One piece of a broken obstacle: once set going it shrinks to a tenth over two seconds and is
// removed.

#include "engine/core/Component.h"

namespace jw::game {

class BreakParts final : public Component {
    JW_COMPONENT(BreakParts)

public:
    // A piece already vanishing ignores a second call.
    void ActivateDestroying();
    bool IsActivated() const { return _isACtivate; }

private:
    bool _isACtivate = false;
};

}  // namespace jw::game

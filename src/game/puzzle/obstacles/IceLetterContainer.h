#pragma once
// A marker that level scenes may put on an ice cube's letter holder; nothing looks it up.

#include "engine/core/Component.h"

namespace jw::game {

class IceLetterContainer final : public Component {
    JW_COMPONENT(IceLetterContainer)
};

}  // namespace jw::game

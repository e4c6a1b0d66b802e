#pragma once
// The coin label: shows a count in decimal in the first active text label on its object or below.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace jw::game {

class Balance final : public Component {
    JW_COMPONENT(Balance)

public:
    void RenderCoinsCount(int count);

private:
    Ref<ui::Text> _coinsCountText;  // found at first use, looked up again once it is gone
};

}  // namespace jw::game

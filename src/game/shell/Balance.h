#pragma once
// The coin label: shows a count in decimal in the first active text label on its object or below.
// With a count-up time, a rise after the first showing counts up to the new sum on the game clock
// (a win's coins are seen arriving); a fall, or the first showing, is written at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace jw::game {

class Balance final : public Component {
    JW_COMPONENT(Balance)

public:
    void RenderCoinsCount(int count);

    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v.Field("_countUpSeconds", _countUpSeconds); }

private:
    Ref<ui::Text> _coinsCountText;  // found at first use, looked up again once it is gone
    float _countUpSeconds = 0.0f;   // 0: every count is written at once
    int _shown = -1;                // the last count asked for; none yet
    tween::TweenHandle _countTween;
};

}  // namespace jw::game

#include "game/shell/Balance.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/shell/CountUp.h"

namespace jw::game {

void Balance::RenderCoinsCount(int count) {
    if (!_coinsCountText) _coinsCountText = gameObject().GetComponentInChildren<ui::Text>(false);
    ui::Text& label = *_coinsCountText;
    _countTween.Kill();
    if (_countUpSeconds > 0.0f && _shown >= 0 && count > _shown && gameObject().activeInHierarchy())
        _countTween = CountUp(label, _shown, count, _countUpSeconds);
    else label.SetText(std::to_string(count));
    _shown = count;
}

// A count cut short by leaving shows its sum, not the number it had reached.
void Balance::OnDisable() {
    if (!_countTween.IsActive()) return;
    _countTween.Kill();
    if (ui::Text* label = _coinsCountText.Get()) label->SetText(std::to_string(_shown));
}

}  // namespace jw::game

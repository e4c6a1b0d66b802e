#include "game/shell/Balance.h"

#include <string>

#include "engine/core/GameObject.h"

namespace jw::game {

void Balance::RenderCoinsCount(int count) {
    if (!_coinsCountText) _coinsCountText = gameObject().GetComponentInChildren<ui::Text>(false);
    _coinsCountText->SetText(std::to_string(count));
}

}  // namespace jw::game

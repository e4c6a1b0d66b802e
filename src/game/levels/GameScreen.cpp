/*
 * Reports a level start through the analytics singleton whenever the panel is enabled.
 */
#include "game/levels/GameScreen.h"

#include "game/analytics/AllAnalytics.h"

namespace jw::game {

void GameScreen::OnEnable() { AllAnalytics::instance->SendLevelStart(); }

}  // namespace jw::game

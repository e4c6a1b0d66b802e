#include "game/levels/LoseScreen.h"

#include "game/analytics/AllAnalytics.h"

namespace jw::game {

void LoseScreen::OnEnable() {
    StartContinueTimer();
    AllAnalytics::instance->SendLevelEnd("lose", true);
}

}  // namespace jw::game

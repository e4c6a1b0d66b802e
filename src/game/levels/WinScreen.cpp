/*
 * Fires the sound, vibration, shake and report through their shared instances, which must exist
 * before the panel is enabled, and starts the inherited continue timer.
 */
#include "game/levels/WinScreen.h"

#include "game/analytics/AllAnalytics.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/PlayHaptic.h"
#include "game/feedback/ShakeIt.h"

namespace jw::game {

void WinScreen::OnEnable() {
    AudioManager::instance->PlayRandom(3, "win_", false);
    PlayHaptic::instance->PlayHapticPreset("Success");
    ShakeIt::instance->ShakeCamera(5.0f, 1.5f);
    StartContinueTimer();
    AllAnalytics::instance->SendLevelEnd("win", true);
}

}  // namespace jw::game

#include "game/shell/BtnVibro.h"

#include "engine/storage/Prefs.h"
#include "game/feedback/PlayHaptic.h"

namespace jw::game {

void BtnVibro::Start() {
    const bool on = storage::Prefs::Instance().GetInt(kKey, 1) == 1;
    img->SetSprite(btnSprite.at(on ? 0 : 1));
    PlayHaptic::instance->hapticReceiver->SetHapticsEnabled(on);
}

// The tap comes after the flip, so it is felt only when vibration has just been switched on.
void BtnVibro::BtnVibroOnOff() {
    const bool wasOn = storage::Prefs::Instance().GetInt(kKey, 1) != 0;
    PlayHaptic::instance->OnOffHaptics();
    PlayHaptic::instance->PlayHapticPreset("LightImpact");
    img->SetSprite(btnSprite.at(wasOn ? 1 : 0));
}

}  // namespace jw::game

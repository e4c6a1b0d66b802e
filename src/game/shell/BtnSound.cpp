#include "game/shell/BtnSound.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"

namespace jw::game {

bool BtnSound::SoundOn() { return storage::Prefs::Instance().GetInt(kKey, 1) == 1; }

void BtnSound::Start() { Show(SoundOn()); }

// Any value but 0 counts as on here, so a damaged entry is switched off by the first press.
void BtnSound::BtnSoundOnOff() {
    auto& prefs = storage::Prefs::Instance();
    const bool wasOn = prefs.GetInt(kKey, 1) != 0;
    prefs.SetInt(kKey, wasOn ? 0 : 1);
    Show(!wasOn);
}

void BtnSound::Show(bool on) {
    Engine::Get().Service<audio::AudioDevice>().SetMasterVolume(on ? 1.0f : 0.0f);
    img->SetSprite(btnSprite.at(on ? 0 : 1));
}

}  // namespace jw::game

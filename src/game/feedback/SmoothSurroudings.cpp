#include "game/feedback/SmoothSurroudings.h"

#include "engine/core/Time.h"
#include "game/feedback/AudioManager.h"

namespace jw::game {

void SmoothSurroudings::SmoothSoundChanger(const std::string& nextSound) {
    tween::StartRoutine(*this, IESoundChangeDelay(nextSound));
}

void SmoothSurroudings::CheckLvlAndPlaySound(const std::string& lvlType) {
    if (lvlType == soundPlaying) return;
    if (lvlType == "forest" || lvlType == "snow" || lvlType == "desert")
        tween::StartRoutine(*this, IESoundChangeDelay(lvlType));
}

void SmoothSurroudings::StartSound(const std::string& /*lvlType*/) {}

// Two requests during one pause both run; each stops whatever is current when its own pause ends,
// so the last request is the track that stays.
tween::Routine SmoothSurroudings::IESoundChangeDelay(std::string nextSound) {
    SmoothSoundDown();
    co_await tween::WaitSeconds{2.0f};
    AudioManager::instance->Stop(soundPlaying);
    soundPlaying = nextSound;
    AudioManager::instance->Volume(nextSound, 0.0f);
    AudioManager::instance->Play(nextSound, false);
    SmoothSoundUp();
}

void SmoothSurroudings::SmoothSoundUp() {
    volume = 0.0f;
    soundUp = true;
    soundDown = false;
}

void SmoothSurroudings::SmoothSoundDown() {
    soundUp = false;
    soundDown = true;
    volume = volumeMax;
}

// Unclamped on purpose: the last fade-in step may end one frame's increment above volumeMax, the
// last fade-out step at or just below 0, which the source hears as silence.
void SmoothSurroudings::Update() {
    if (soundUp) {
        if (volume <= volumeMax) {
            volume += volumeStep * Time::deltaTime();
            AudioManager::instance->Volume(soundPlaying, volume);
        } else {
            soundUp = false;
        }
    }
    if (soundDown) {
        if (volume > 0.0f) {
            volume -= volumeStep * Time::deltaTime();
            AudioManager::instance->Volume(soundPlaying, volume);
        } else {
            soundDown = false;
        }
    }
}

}  // namespace jw::game

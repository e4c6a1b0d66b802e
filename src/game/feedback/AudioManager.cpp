#include "game/feedback/AudioManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "game/feedback/SmoothSurroudings.h"

namespace jw::game {

Ref<AudioManager> AudioManager::instance;

namespace {

// The player's sound switch, as the master volume: 1 on, 0 off (silenced, not stopped).
void ApplySoundSwitch() {
    const bool soundOn = storage::Prefs::Instance().GetInt("is_sound_on", 1) == 1;
    Engine::Get().Service<audio::AudioDevice>().SetMasterVolume(soundOn ? 1.0f : 0.0f);
}

}  // namespace

void AudioManager::Awake() {
    // The manager of a freshly loaded scene gives way to the one that survived, with its whole object.
    if (instance && instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // The switch's button may sit in a panel that is not open yet (the pause panel of a mechanic
    // scene opened first): the stored choice holds from the first frame all the same.
    ApplySoundSwitch();
    for (Sound& s : sounds) {
        auto* source = gameObject().AddComponent<audio::AudioSource>();
        source->SetClip(s.clip);
        source->SetVolume(s.volume);
        source->SetPitch(s.pitch);
        source->SetLoop(s.loop);
        s.source = source;
    }
}

void AudioManager::Start() {
    if (playSurroundSound) Play("surround_01", false);
}

Sound* AudioManager::Find(const std::string& name) {
    // The first entry wins when two share a name.
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::Play(const std::string& name, bool _isPlaying) {
    Sound* s = Find(name);
    if (!s) return;
    if (_isPlaying && s->source->isPlaying()) return;
    s->source->Play();
}

void AudioManager::PlayRandom(int range, const std::string& name, bool _isPlaying) {
    const int r = Random::Range(0, range);
    Play(name + std::to_string(r), _isPlaying);
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* s = Find(name)) s->source->Stop();
}

void AudioManager::Volume(const std::string& name, float volume) {
    if (Sound* s = Find(name)) s->source->SetVolume(volume);
}

void AudioManager::Pitch(const std::string& name, float pitch) {
    Sound* s = Find(name);
    if (!s) {
        spdlog::warn("Звук: " + name + " не найден!");
        return;
    }
    s->source->SetPitch(pitch);
}

void AudioManager::SmoothSound(const std::string& nextSound) {
    auto* ambient = GetComponent<SmoothSurroudings>();
    if (!ambient)
        throw MissingReferenceError("no SmoothSurroudings beside the AudioManager on '" + gameObject().Path() + "'");
    ambient->SmoothSoundChanger(nextSound);
}

void AudioManager::SoundsDelay(float sec) { tween::StartRoutine(*this, MuteSoundsOnStart(sec)); }

tween::Routine AudioManager::MuteSoundsOnStart(float sec) {
    auto& device = Engine::Get().Service<audio::AudioDevice>();
    device.SetMasterVolume(0.0f);
    co_await tween::WaitSeconds{sec};
    // Back to what the player's sound switch says, never louder: a mute that ended at full
    // volume would undo a switch the player had turned off.
    ApplySoundSwitch();
}

void AudioManager::ListMethods(ui::MethodList& m) {
    m.Add("SoundsDelay", this, &AudioManager::SoundsDelay);
    m.Add("SoundPlayerHit", this, &AudioManager::SoundPlayerHit);
    m.Add("SoundEnemyHit", this, &AudioManager::SoundEnemyHit);
    m.Add("SoundPlayerHappy", this, &AudioManager::SoundPlayerHappy);
}

// The three throttled sounds: a call inside the one-second window is dropped, not queued.
void AudioManager::SoundPlayerHit() {
    if (playerHit) return;
    playerHit = true;
    Play("trap_player_hit_" + std::to_string(Random::Range(0, 3)), false);
    tween::StartRoutine(*this, SoundDelayPlayerHit());
}

void AudioManager::SoundEnemyHit() {
    if (enemyHit) return;
    enemyHit = true;
    Play("other_enemy_hit_" + std::to_string(Random::Range(1, 4)), false);
    tween::StartRoutine(*this, SoundDelayEnemyHit());
}

void AudioManager::SoundPlayerHappy() {
    if (playerHappy) return;
    playerHappy = true;
    Play("player_happy_" + std::to_string(Random::Range(0, 4)), false);
    tween::StartRoutine(*this, SoundDelayPlayerHappy());
}

tween::Routine AudioManager::SoundDelayPlayerHit() {
    co_await tween::WaitSeconds{1.0f};
    playerHit = false;
}

tween::Routine AudioManager::SoundDelayEnemyHit() {
    co_await tween::WaitSeconds{1.0f};
    enemyHit = false;
}

tween::Routine AudioManager::SoundDelayPlayerHappy() {
    co_await tween::WaitSeconds{1.0f};
    playerHappy = false;
}

}  // namespace jw::game

/*
 * Keeps clip, volume, pitch and loop in fields of its own and mirrors them into a voice that the
 * first successful Play creates. Setters write the field and touch the voice only if there is one;
 * Voice() copies all four fields into a new one. Disabling stops the voice, and destroying the
 * component releases it.
 */
#include "engine/audio/AudioSource.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/GameObject.h"

namespace jw::audio {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("_clip", _clip);
    v.Field("_volume", _volume);
    v.Field("_pitch", _pitch);
    v.Field("_loop", _loop);
    v.Field("_playOnAwake", _playOnAwake);
}

// Needs a living Engine, since the device is found through Engine::Get().
AudioVoice& AudioSource::Voice() {
    if (!_voice) {
        _voice = std::make_unique<AudioVoice>(Engine::Get().Service<AudioDevice>());
        _voice->SetClip(_clip.Shared());
        _voice->SetVolume(_volume);
        _voice->SetPitch(_pitch);
        _voice->SetLoop(_loop);
    }
    return *_voice;
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
    _clip = std::move(clip);
    if (_voice) _voice->SetClip(_clip.Shared());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // The name has to be copied before `clip` is moved from below; a null clip gives an empty name
    // and an empty reference.
    std::string name = clip ? clip->name() : std::string();
    SetClip(AssetRef<AudioClip>(std::move(name), std::move(clip)));
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (_voice) _voice->SetVolume(volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_voice) _voice->SetPitch(pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) _voice->SetLoop(loop);
}

void AudioSource::Play() {
    if (!enabled() || !gameObject().activeInHierarchy() || IsDestroying()) {
        spdlog::warn("audio: cannot play a disabled audio source ({})", DebugName());
        return;
    }
    Voice().Play();
}

void AudioSource::Stop() {
    if (_voice) _voice->Stop();
}

bool AudioSource::isPlaying() const { return _voice && _voice->isPlaying(); }

double AudioSource::time() const { return _voice ? _voice->time() : 0.0; }

void AudioSource::OnEnable() {
    // `_clip` is true only when it holds an asset, not just a name. OnEnable comes each time the
    // component goes live, so re-enabling starts the clip from its beginning again.
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { _voice.reset(); }

}  // namespace jw::audio

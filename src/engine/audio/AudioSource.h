#pragma once
// A sound on a game object: clip, volume, pitch and loop, played through its own voice on the
// engine's audio device. Many sources may play at once; each plays one clip at a time.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"

namespace jw::audio {

class AudioVoice;

class AudioSource : public Component {
    JW_COMPONENT(AudioSource)

public:
    AudioSource();
    ~AudioSource() override;

    void Reflect(FieldVisitor& v) override;

    const AssetRef<AudioClip>& clip() const { return _clip; }
    // A new clip stops what was playing.
    void SetClip(AssetRef<AudioClip> clip);
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // From the beginning, restarting if it plays. A disabled source (or one on an inactive object)
    // logs a warning and stays quiet.
    void Play();
    void Stop();
    bool isPlaying() const;
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioVoice& Voice();

    AssetRef<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    // Made on first use, from the fields as they are then, so clones and scene files need nothing.
    std::unique_ptr<AudioVoice> _voice;
};

}  // namespace jw::audio

#pragma once
// One playing sound: a clip with volume, pitch and loop on its own OpenAL source. Without an output
// (or when the device has no source left to give) the voice keeps time instead, so isPlaying and
// time follow the clip's length and pitch on the device's silent timeline.

#include <memory>

namespace jw::audio {

class AudioClip;
class AudioCore;
class AudioDevice;

class AudioVoice {
public:
    explicit AudioVoice(AudioDevice& device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    // Volume is clamped to [0, 1] (below 0 is silence); pitch to [0.01, 10].
    void SetVolume(float volume);
    float volume() const { return _volume; }
    void SetPitch(float pitch);
    float pitch() const { return _pitch; }
    void SetLoop(bool loop);
    bool loop() const { return _loop; }

    // Starts the clip from its beginning (restarting it if it plays); nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped.
    double time() const;
    // True when this voice is heard through a real output rather than only keeping time.
    bool audible() const { return _source != 0; }

private:
    double SilentPosition(double now) const;
    void Rebase();
    bool CoreOpen() const;

    std::shared_ptr<AudioCore> _core;
    std::shared_ptr<const AudioClip> _clip;
    unsigned _source = 0;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    // The silent timeline: playing from `_silentFrom` seconds into the clip since `_silentStart`.
    bool _silentPlaying = false;
    double _silentStart = 0.0;
    double _silentFrom = 0.0;
};

}  // namespace jw::audio

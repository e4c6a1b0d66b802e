/*
 * Plays a clip in one of two modes, told apart by `_source`: non-zero means an OpenAL source, 0
 * means a silent timeline worked out from the core's clock. Settings are kept in fields in both
 * modes, and OpenAL is called only after CoreOpen() agrees. SetClip may drop a voice to the silent
 * mode, and it never returns from there.
 */
#include "engine/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCore.h"
#include "engine/audio/AudioDevice.h"

namespace jw::audio {

namespace {

float Clean(float v, float lo, float hi, float fallback) { return v == v ? std::clamp(v, lo, hi) : fallback; }

}  // namespace

AudioVoice::AudioVoice(AudioDevice& device) : _core(device.core()), _source(_core->NewSource()) {}

AudioVoice::~AudioVoice() {
    if (_source) _core->DeleteSource(_source);
}

bool AudioVoice::CoreOpen() const { return _source != 0 && _core->Bind(); }

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Comes first because OpenAL rejects a buffer change on a source that is playing or paused.
    Stop();
    _clip = std::move(clip);
    if (!CoreOpen()) return;
    unsigned buffer = _core->BufferFor(_clip);
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
    if (_clip && buffer == 0) {
        // The clip could not be uploaded: this voice keeps time silently instead.
        _core->DeleteSource(_source);
        _source = 0;
    }
}

void AudioVoice::SetVolume(float volume) {
    _volume = Clean(volume, 0.0f, 1.0f, 0.0f);
    if (CoreOpen()) alSourcef(_source, AL_GAIN, _volume);
}

void AudioVoice::SetPitch(float pitch) {
    // Must run before `_pitch` changes, as SilentPosition applies the pitch to all elapsed time:
    // after 2 s at pitch 1, switching to 2 would jump from 2 s to 4 s.
    Rebase();
    _pitch = Clean(pitch, 0.01f, 10.0f, 1.0f);
    if (CoreOpen()) alSourcef(_source, AL_PITCH, _pitch);
}

void AudioVoice::SetLoop(bool loop) {
    Rebase();
    _loop = loop;
    if (CoreOpen()) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::Play() {
    if (!_clip) return;
    if (_source) {
        // alSourcePlay on a playing source starts it over from the beginning.
        if (CoreOpen()) {
            alSourcePlay(_source);
            // Follows the start because alSourcePlay sets the source playing even while the device
            // is paused.
            _core->HoldIfPaused(_source);
        }
        return;
    }
    _silentPlaying = true;
    _silentStart = _core->Now();
    _silentFrom = 0.0;
}

void AudioVoice::Stop() {
    _silentPlaying = false;
    if (CoreOpen()) alSourceStop(_source);
}

bool AudioVoice::isPlaying() const {
    if (_source) {
        if (!CoreOpen()) return false;
        ALint state = 0;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        // A source held by a device-wide pause still counts as playing.
        return state == AL_PLAYING || (state == AL_PAUSED && _core->paused());
    }
    // Refusing a zero length here also keeps the fmod calls in time() and Rebase from dividing by
    // zero.
    if (!_silentPlaying || !_clip || _clip->length() <= 0.0) return false;
    return _loop || SilentPosition(_core->Now()) < _clip->length();
}

double AudioVoice::time() const {
    if (!isPlaying()) return 0.0;
    if (_source) {
        ALfloat offset = 0;
        alGetSourcef(_source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    double pos = SilentPosition(_core->Now());
    return _loop ? std::fmod(pos, _clip->length()) : pos;
}

double AudioVoice::SilentPosition(double now) const { return _silentFrom + (now - _silentStart) * _pitch; }

// Before pitch or loop change, fold the time played so far into the starting point, so the new
// setting applies only from now on.
void AudioVoice::Rebase() {
    if (_source || !_silentPlaying) return;
    // A clip that has run out must be marked stopped first, or turning loop on or lowering the
    // pitch would bring it back to life.
    if (!isPlaying()) {
        _silentPlaying = false;
        return;
    }
    const double now = _core->Now();
    double pos = SilentPosition(now);
    // Position 7.5 in a looping 3 s clip becomes 1.5; left at 7.5, the voice would end at once
    // when loop is turned off.
    if (_loop) pos = std::fmod(pos, _clip->length());
    _silentFrom = pos;
    _silentStart = now;
}

}  // namespace jw::audio

/*
 * Owns the OpenAL device and context along with the sources and clip buffers made in them, and
 * keeps a pausable clock. Methods that make AL calls go through Bind first, which makes this
 * context current or reports that there is none. A null context is the mark of a silent core:
 * sources and buffers then come back as 0, while pausing and Now still work from the clock alone.
 * Pausing uses the device extension where present and otherwise tracks individual sources.
 */
#include "engine/audio/AudioCore.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"

namespace jw::audio {

namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

AudioCore::AudioCore(const std::string& deviceName, bool wantOutput, std::function<double()> clock, std::string& error)
    : _clock(std::move(clock)) {
    if (!wantOutput) {
        error = "sound output turned off";
        return;
    }
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        error =
            deviceName.empty() ? "no default audio output device" : "no audio output device named '" + deviceName + "'";
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The error has to be read before the device is closed. The members are still unset here,
        // so the core stays silent and Close has nothing to undo.
        error = "the audio device would not give a context (ALC error " + std::to_string(alcGetError(device)) + ")";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    _device = device;
    _context = context;
    const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // The fuller device name depends on an ALC extension, so the basic one stands in when it is
    // absent or empty.
    if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    _outputName = name ? name : "";
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        _pauseDevice = alcGetProcAddress(device, "alcDevicePauseSOFT");
        _resumeDevice = alcGetProcAddress(device, "alcDeviceResumeSOFT");
        _canPauseDevice = _pauseDevice && _resumeDevice;
    }
    // Every sound is 2D: the listener stays at the origin and sources sit on it without falloff.
    alDistanceModel(AL_NONE);
}

AudioCore::~AudioCore() { Close(); }

// Order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first, then buffers; the context is released before it is destroyed, and the device closes last.
// Clearing the pointers makes a second call, such as the destructor's, do nothing.
void AudioCore::Close() {
    if (!_context) return;
    Bind();
    for (unsigned s : _sources) {
        ALuint id = s;
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
    }
    _sources.clear();
    _pausedSources.clear();
    for (auto& [clip, buffer] : _buffers) {
        ALuint id = buffer.id;
        alDeleteBuffers(1, &id);
    }
    _buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(_context));
    alcCloseDevice(Dev(_device));
    _context = nullptr;
    _device = nullptr;
}

bool AudioCore::Bind() {
    if (!_context) return false;
    if (alcGetCurrentContext() != Ctx(_context)) alcMakeContextCurrent(Ctx(_context));
    return true;
}

unsigned AudioCore::NewSource() {
    if (!Bind()) return 0;
    // Clears any error left by earlier calls, so the check below judges only alGenSources.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        // Warns once per core, since a device at its limit could otherwise log for every further
        // sound.
        if (!_warnedNoSource) {
            spdlog::warn("audio: the device has no more sources ({} in use); further sounds only keep time",
                         _sources.size());
            _warnedNoSource = true;
        }
        return 0;
    }
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    _sources.insert(id);
    return id;
}

void AudioCore::DeleteSource(unsigned source) {
    // Erasing doubles as an ownership test: 0, an id already deleted, or one held from before
    // Close is not in the set and is ignored.
    if (!source || !_sources.erase(source) || !Bind()) return;
    _pausedSources.erase(source);
    ALuint id = source;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
}

void AudioCore::DropExpiredBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            ALuint id = it->second.id;
            alDeleteBuffers(1, &id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Buffers are keyed by clip address but hold the clip weakly, so caching does not keep a clip in
// memory. If a clip is freed and a new one lands at its address, lock() gives null, the lookup
// fails, and the new clip gets its own upload.
unsigned AudioCore::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || !Bind()) return 0;
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        // The address may belong to a newer clip once the old one is gone: check before reusing.
        if (auto alive = it->second.clip.lock(); alive == clip) return it->second.id;
    }
    // A clip is only dropped here once no voice holds it, so its buffer is detached everywhere.
    DropExpiredBuffers();
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes and AL copies the data: one second of stereo at 48000 Hz is 96000
    // samples, or 192000 bytes.
    alBufferData(id, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        spdlog::warn("audio: could not upload clip '{}' (AL error {:#x}); it plays silently", clip->name(), err);
        alDeleteBuffers(1, &id);
        return 0;
    }
    _buffers[clip.get()] = Buffer{clip, id};
    return id;
}

void AudioCore::SetListenerGain(float gain) {
    if (Bind()) alListenerf(AL_GAIN, gain);
}

// Moves the silent timeline first, so it pauses even without output, then the sound. Paused at
// clock 10 and resumed at 14, the total is 4, so at clock 15 Now gives 11.
void AudioCore::SetPaused(bool paused) {
    // A repeated pause must not get further, or it would move _pausedAt and lose the time already
    // spent paused.
    if (paused == _paused) return;
    const double now = _clock();
    if (paused) {
        _pausedAt = now;
    } else {
        _pausedTotal += now - _pausedAt;
    }
    _paused = paused;
    if (!Bind()) return;
    if (_canPauseDevice) {
        auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(paused ? _pauseDevice : _resumeDevice);
        fn(Dev(_device));
        return;
    }
    // Without the pause extension, pause the sources that are playing and resume exactly those.
    if (paused) {
        for (unsigned s : _sources) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            // Sources that are stopped or already paused are not noted, so resuming does not start
            // them.
            if (state == AL_PLAYING) {
                alSourcePause(s);
                _pausedSources.insert(s);
            }
        }
    } else {
        for (unsigned s : _pausedSources) alSourcePlay(s);
        _pausedSources.clear();
    }
}

// Meant for a source that has just been started: AL ignores a pause on one that never played. With
// device pausing, the device itself holds new sources, so nothing is needed.
void AudioCore::HoldIfPaused(unsigned source) {
    if (!_paused || _canPauseDevice || !source || !Bind()) return;
    alSourcePause(source);
    _pausedSources.insert(source);
}

// While paused the clock reading is fixed at _pausedAt, so time stands still and continues from
// the same value on resume, without a jump.
double AudioCore::Now() const { return (_paused ? _pausedAt : _clock()) - _pausedTotal; }

}  // namespace jw::audio

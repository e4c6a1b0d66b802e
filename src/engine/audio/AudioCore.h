#pragma once
// The state an audio device shares with its voices: the OpenAL device and context (absent when
// there is no output), one buffer per clip, the sources handed out, and the silent timeline that
// voices without a source play along. Shared, so a voice that outlives its device finds the core
// closed instead of calling into a destroyed context. Internal to the audio module.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace jw::audio {

class AudioClip;

class AudioCore {
public:
    // Tries to open the named device ("" = the system default). On failure the core is silent and
    // `error` says why.
    AudioCore(const std::string& deviceName, bool wantOutput, std::function<double()> clock, std::string& error);
    ~AudioCore();
    AudioCore(const AudioCore&) = delete;
    AudioCore& operator=(const AudioCore&) = delete;

    bool hasOutput() const { return _context != nullptr; }
    const std::string& outputName() const { return _outputName; }
    // Deletes every source and buffer and closes the device; the core is silent afterwards.
    void Close();

    // A fresh 2D source, or 0 when none can be had (silent, or the device's limit reached).
    unsigned NewSource();
    void DeleteSource(unsigned source);
    // The buffer holding `clip`, uploaded on first use; 0 if the upload failed.
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    // Makes this core's context current before a run of AL calls; false when there is no output.
    bool Bind();

    void SetListenerGain(float gain);
    void SetPaused(bool paused);
    bool paused() const { return _paused; }
    // A source started while paused on a device that cannot pause itself is held until resume.
    void HoldIfPaused(unsigned source);
    // Seconds on the silent timeline: the clock minus the time spent paused.
    double Now() const;

private:
    void DropExpiredBuffers();

    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    void* _device = nullptr;        // ALCdevice*
    void* _context = nullptr;       // ALCcontext*
    void* _pauseDevice = nullptr;   // alcDevicePauseSOFT, looked up at open
    void* _resumeDevice = nullptr;  // alcDeviceResumeSOFT
    bool _canPauseDevice = false;
    bool _warnedNoSource = false;
    std::string _outputName;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
    std::unordered_set<unsigned> _sources;
    std::unordered_set<unsigned> _pausedSources;  // only when the device itself cannot pause
    std::function<double()> _clock;
    bool _paused = false;
    double _pausedAt = 0.0;
    double _pausedTotal = 0.0;
};

}  // namespace jw::audio

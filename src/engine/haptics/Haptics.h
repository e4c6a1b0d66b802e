#pragma once
// The engine's vibration service: plays presets, clips and patterns through one backend (rumble
// on a connected controller, the phone's vibrator on Android), behind one global enable flag.
// While the flag is off nothing plays, whoever asks. Pulses are timed on the unscaled clock, so a
// paused game still finishes a vibration it began.

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/HapticPresets.h"

namespace jw::haptics {

class HapticClip;

// The backend this platform vibrates with.
std::unique_ptr<HapticBackend> MakePlatformHapticBackend();

class Haptics : public EngineService {
public:
    // The platform's backend, updated every frame on the engine's unscaled time.
    explicit Haptics(Engine& engine);
    // Outside an engine: the given backend and clock (seconds).
    Haptics(std::unique_ptr<HapticBackend> backend, std::function<double()> clock);
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Swaps the backend (tests record with a RecordingHapticBackend); returns the new one.
    template <class T> T& UseBackend(std::unique_ptr<T> backend) {
        T& ref = *backend;
        SetBackend(std::move(backend));
        return ref;
    }
    void SetBackend(std::unique_ptr<HapticBackend> backend);
    HapticBackend& backend() { return *_backend; }

    bool enabled() const { return _enabled; }
    // Switching off also stops a vibration that is under way.
    void SetEnabled(bool enabled);

    void Play(HapticPreset preset);
    void Play(const HapticClip& clip);
    void Play(const HapticPattern& pattern);
    void Stop();
    // Lets the backend start pulses that have come due; the engine calls it every frame.
    void Update();

private:
    template <class F> void Guard(F&& call) noexcept;

    std::unique_ptr<HapticBackend> _backend;
    std::function<double()> _clock;
    Engine* _engine = nullptr;
    int _system = 0;
    bool _enabled = true;
    bool _warned = false;
};

}  // namespace jw::haptics

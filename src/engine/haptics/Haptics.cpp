/*
 * Funnels presets, clips and patterns into one Play that hands them to the backend, and ticks that
 * backend each frame. Calls that play, stop or update run inside Guard, which keeps exceptions
 * from reaching the game loop. The enabled flag gates Play and Update, while Stop goes through
 * regardless.
 */
#include "engine/haptics/Haptics.h"

#include <spdlog/spdlog.h>

#include "engine/haptics/HapticClip.h"

#ifdef __ANDROID__
#include "engine/haptics/AndroidVibratorBackend.h"
#else
#include "engine/haptics/GamepadRumbleBackend.h"
#endif

namespace jw::haptics {

std::unique_ptr<HapticBackend> MakePlatformHapticBackend() {
#ifdef __ANDROID__
    return std::make_unique<AndroidVibratorBackend>();
#else
    return std::make_unique<GamepadRumbleBackend>();
#endif
}

Haptics::Haptics(Engine& engine)
    : Haptics(MakePlatformHapticBackend(), [&engine] { return engine.time().unscaledTime; }) {
    _engine = &engine;
    // After the frame's updates, so a vibration asked for this frame starts this frame.
    _system = engine.AddSystem(FramePhase::AfterUpdate, 900, "haptics", [this] { Update(); });
}

Haptics::Haptics(std::unique_ptr<HapticBackend> backend, std::function<double()> clock)
    : _backend(std::move(backend)), _clock(std::move(clock)) {}

Haptics::~Haptics() {
    // The system's callback captures this, so it is removed before the members go; _engine is null
    // when no system was added.
    if (_engine) _engine->RemoveSystem(_system);
    Guard([&] { _backend->Stop(); });
}

void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    Guard([&] { _backend->Stop(); });
    _backend = std::move(backend);
}

// A backend must not throw; if one does anyway, the vibration is lost and the game goes on.
template <class F> void Haptics::Guard(F&& call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        // Logged once: a backend that fails in Update would otherwise write a line every frame.
        if (!_warned) spdlog::warn("haptics: the {} backend failed: {}", _backend ? _backend->name() : "?", e.what());
        _warned = true;
    } catch (...) { _warned = true; }
}

void Haptics::SetEnabled(bool enabled) {
    // Pulses still queued must be dropped here. Update returns early while disabled, so they would
    // otherwise come out late after switching back on.
    if (_enabled && !enabled) Guard([&] { _backend->Stop(); });
    _enabled = enabled;
}

void Haptics::Play(HapticPreset preset) { Play(HapticPresetPattern(preset)); }

void Haptics::Play(const HapticClip& clip) { Play(clip.pattern()); }

void Haptics::Play(const HapticPattern& pattern) {
    if (!_enabled || pattern.pulses.empty()) return;
    Guard([&] { _backend->Play(pattern, _clock()); });
}

void Haptics::Stop() {
    Guard([&] { _backend->Stop(); });
}

void Haptics::Update() {
    if (!_enabled) return;
    Guard([&] { _backend->Update(_clock()); });
}

}  // namespace jw::haptics

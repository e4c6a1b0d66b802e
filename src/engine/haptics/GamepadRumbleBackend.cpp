/*
 * Turns haptic pulses into SDL rumble calls on the first controller that opens. Play finds a pad,
 * loads the pattern into the queue and runs Update at once; later Update calls send the pulses
 * that have come due since. Each rumble call carries its own length, so no call is needed to end a
 * pulse.
 */
#include "engine/haptics/GamepadRumbleBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace jw::haptics {

namespace {

SDL_GameController* Pad(void* p) { return static_cast<SDL_GameController*>(p); }

// Clamps before scaling, so an out-of-range value cannot wrap in the 16-bit cast; 0.5 gives 32768.
Uint16 Motor(float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); }

}  // namespace

GamepadRumbleBackend::~GamepadRumbleBackend() {
    if (_controller) SDL_GameControllerClose(Pad(_controller));
    if (_initOk) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadRumbleBackend::EnsureController() {
    if (!_triedInit) {
        // Set before the attempt, so a failed start is tried and logged once, not on each
        // vibration.
        _triedInit = true;
        _initOk = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!_initOk) spdlog::info("haptics: no game controller support here ({}); vibration is off", SDL_GetError());
    }
    if (!_initOk) return false;
    if (_controller && SDL_GameControllerGetAttached(Pad(_controller))) return true;
    if (_controller) {
        // The held pad is gone: its handle is closed before the search for another.
        SDL_GameControllerClose(Pad(_controller));
        _controller = nullptr;
    }
    // The app's event loop normally keeps the device list current; refresh it for runs without one.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            _controller = pad;
            spdlog::info("haptics: rumble on '{}'",
                         SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "game controller");
            return true;
        }
    }
    return false;
}

bool GamepadRumbleBackend::hasController() { return EnsureController(); }

void GamepadRumbleBackend::Play(const HapticPattern& pattern, double now) {
    if (!EnsureController()) return;
    _queue.Start(pattern, now);
    // Sends a pulse at time 0 now instead of waiting for the next frame.
    Update(now);
}

void GamepadRumbleBackend::Stop() {
    _queue.Clear();
    if (_controller) SDL_GameControllerRumble(Pad(_controller), 0, 0, 0);
}

void GamepadRumbleBackend::Update(double now) {
    if (_queue.empty() || !_controller) return;
    for (const HapticPulse& p : _queue.Due(now)) {
        // The low-frequency motor carries the weight, the high-frequency one the crispness.
        const float low = p.intensity * (1.0f - 0.7f * p.sharpness);
        // At intensity 1, sharpness 0.5 gives both motors 0.65, and sharpness 1 gives 0.3 low and
        // 1.0 high.
        const float high = p.intensity * (0.3f + 0.7f * p.sharpness);
        const auto ms = static_cast<Uint32>(std::max(1L, std::lround(p.duration * 1000.0f)));
        SDL_GameControllerRumble(Pad(_controller), Motor(low), Motor(high), ms);  // a pad without motors says no: fine
    }
}

}  // namespace jw::haptics

#pragma once
// Vibration on a connected game controller's rumble motors (SDL). The controller subsystem is
// started on the first vibration, not before; no subsystem or no pad means nothing is felt, and
// a pad plugged in later is picked up on the next vibration.

#include <string>

#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/PulseQueue.h"

namespace jw::haptics {

class GamepadRumbleBackend : public HapticBackend {
public:
    GamepadRumbleBackend() = default;
    ~GamepadRumbleBackend() override;
    GamepadRumbleBackend(const GamepadRumbleBackend&) = delete;
    GamepadRumbleBackend& operator=(const GamepadRumbleBackend&) = delete;

    const char* name() const override { return "gamepad rumble"; }
    void Play(const HapticPattern& pattern, double now) override;
    void Stop() override;
    void Update(double now) override;

    bool hasController();

private:
    bool EnsureController();

    PulseQueue _queue;
    void* _controller = nullptr;  // SDL_GameController*
    bool _triedInit = false;
    bool _initOk = false;
};

}  // namespace jw::haptics

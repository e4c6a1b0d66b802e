#pragma once
// Where vibrations go: a game controller's rumble motors, the phone's vibrator, or a recording for
// tests. A backend without a device simply does nothing; none of these calls may throw.

#include "engine/haptics/HapticPattern.h"

namespace jw::haptics {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual const char* name() const = 0;
    // Starts `pattern` at `now` (seconds, unscaled), replacing whatever was playing.
    virtual void Play(const HapticPattern& pattern, double now) = 0;
    virtual void Stop() = 0;
    // Called every frame for backends that time the pulses themselves.
    virtual void Update(double /*now*/) {}
};

}  // namespace jw::haptics

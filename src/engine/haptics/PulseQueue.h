#pragma once
// Hands out a pattern's pulses as their start times come, for backends that can only be told
// "vibrate this hard for this long" one pulse at a time.

#include <vector>

#include "engine/haptics/HapticPattern.h"

namespace jw::haptics {

class PulseQueue {
public:
    void Start(const HapticPattern& pattern, double now) {
        _pattern = pattern;
        _start = now;
        _next = 0;
    }
    void Clear() { _next = _pattern.pulses.size(); }
    bool empty() const { return _next >= _pattern.pulses.size(); }
    // The pulses whose time has come, in order; each is handed out once.
    std::vector<HapticPulse> Due(double now) {
        std::vector<HapticPulse> due;
        while (_next < _pattern.pulses.size() && _start + _pattern.pulses[_next].time <= now + 1e-9) {
            due.push_back(_pattern.pulses[_next++]);
        }
        return due;
    }

private:
    HapticPattern _pattern;
    double _start = 0.0;
    std::size_t _next = 0;
};

}  // namespace jw::haptics

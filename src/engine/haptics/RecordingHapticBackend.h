#pragma once
// A backend that remembers what it was asked to play, for tests.

#include <vector>

#include "engine/haptics/HapticBackend.h"

namespace jw::haptics {

class RecordingHapticBackend : public HapticBackend {
public:
    struct Played {
        HapticPattern pattern;
        double at;
    };

    const char* name() const override { return "recording"; }
    void Play(const HapticPattern& pattern, double now) override { played.push_back({pattern, now}); }
    void Stop() override { ++stops; }

    std::vector<Played> played;
    int stops = 0;
};

}  // namespace jw::haptics

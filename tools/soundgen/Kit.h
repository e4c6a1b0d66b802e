#pragma once
// Finishing touches shared by the one-shot recipes: a constant curve, a small room, the final
// trim-fade-normalise, and scattered sparkles.

#include <functional>

#include "Dsp.h"
#include "Track.h"

namespace soundgen {

constexpr float kRate = 44100.0f;

inline std::function<float(float)> Const(float v) {
    return [v](float) { return v; };
}

// A small room around a one-shot: `wet` of reverb mixed over the dry sound.
void Room(Track& t, float size, float damping, float wet);
// Trims the silent tail, fades the edges so the sound starts and ends on silence, sets the peak.
void Finish(Track& t, float peakDb);
// Bright sparkles scattered over a span: high bell notes from a major pentatonic.
void Sparkles(Track& t, Rng& rng, float from, float to, int count, float gain);

}  // namespace soundgen

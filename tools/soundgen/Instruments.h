#pragma once
// Note voices for the music and the jingles. Each returns fn(t), the mono value t seconds after the
// note began, to hand to Track::Voice; the voice keeps its own oscillator and filter state, so it
// must be rendered once, from t = 0 upwards.

#include <functional>
#include <vector>

#include "Dsp.h"

namespace soundgen {

using VoiceFn = std::function<float(float)>;
using StereoVoiceFn = std::function<void(float, float&, float&)>;

// Plucked string (Karplus-Strong); `brightness` 0..1 sets how much of the pick noise survives.
VoiceFn Pluck(float freq, float rate, float brightness, float decaySeconds, Rng& rng);
// FM bell: `ratio` is the modulator to carrier ratio, `index` the initial brightness.
VoiceFn Bell(float freq, float decay, float ratio = 3.5f, float index = 2.0f);
// Mallet on a tuned bar: fundamental, the bar's bright fourth partial and a felt knock.
VoiceFn Marimba(float freq, float rate, Rng& rng);
// A comb tine: clear fundamental with a short inharmonic shimmer.
VoiceFn MusicBox(float freq);
// Soft breathy tone with a slow vibrato for quiet counter-melodies.
VoiceFn Flute(float freq, float rate, float length, Rng& rng);
// Warm bass: sine with a touch of second harmonic and a short pluck.
VoiceFn Bass(float freq, float length);
// Slow-attack chord pad of detuned saws through a soft low-pass; stereo from different detunes.
StereoVoiceFn Pad(float freq, float rate, float length, float attack, float release, float cutoff);
// Soft brassy swell for fanfares.
VoiceFn Brass(float freq, float rate, float length);

// Noise through a band-pass at `center` (which may move with time), shaped by env(t).
VoiceFn NoiseBand(float rate, Rng& rng, std::function<float(float)> center, float q, std::function<float(float)> env);
// A struck object as a handful of damped modes, excited by a short burst of noise.
struct Mode {
    float freq, decay, level;
};
VoiceFn Modal(std::vector<Mode> modes, float rate, Rng& rng, float strikeNoise);
// A sine whose frequency follows freq(t); the phase is accumulated so glides stay smooth.
VoiceFn Glide(float rate, std::function<float(float)> freq, std::function<float(float)> env);

VoiceFn Kick(float rate, float punch = 1.0f);
VoiceFn Shaker(float rate, Rng& rng);
VoiceFn Snap(float rate, Rng& rng);

}  // namespace soundgen

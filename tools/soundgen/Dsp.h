#pragma once
// The small synthesizer's building blocks: a seeded random source, oscillators, envelopes, filters
// and a reverb. Everything is per-sample and stateful so a recipe can modulate any parameter.

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// xorshift-based generator: the same seed gives the same sound on every compiler and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }
    std::uint64_t Next() {
        _s ^= _s >> 12;
        _s ^= _s << 25;
        _s ^= _s >> 27;
        return _s * 2685821657736338717ull;
    }
    float Uniform() { return static_cast<float>(Next() >> 40) / 16777216.0f; }  // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t _s;
};

inline float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Band-limited saw and square through polyBLEP, so bright notes do not alias into hiss.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Osc {
public:
    void Reset(float phase = 0.0f) { _phase = phase; }
    float phase() const { return _phase; }
    // Each call advances by freq / rate of a cycle and returns the value at the old phase.
    float Sine(float freq, float rate) { return Step(std::sin(kTwoPi * _phase), freq, rate); }
    float Saw(float freq, float rate) {
        float dt = freq / rate;
        return Step(2.0f * _phase - 1.0f - PolyBlep(_phase, dt), freq, rate);
    }
    float Square(float freq, float rate) {
        float dt = freq / rate;
        float p2 = _phase + 0.5f;
        if (p2 >= 1.0f) p2 -= 1.0f;
        float v = (_phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(_phase, dt) - PolyBlep(p2, dt);
        return Step(v, freq, rate);
    }
    float Triangle(float freq, float rate) {
        float v = 4.0f * std::fabs(_phase - 0.5f) - 1.0f;
        return Step(v, freq, rate);
    }

private:
    float Step(float v, float freq, float rate) {
        _phase += freq / rate;
        _phase -= std::floor(_phase);
        return v;
    }
    float _phase = 0.0f;
};

// Pink-ish noise (Paul Kellet's economy filter over white noise): softer than white for wind and air.
class PinkNoise {
public:
    float Next(Rng& rng) {
        float w = rng.Bipolar();
        _b0 = 0.99765f * _b0 + w * 0.0990460f;
        _b1 = 0.96300f * _b1 + w * 0.2965164f;
        _b2 = 0.57000f * _b2 + w * 1.0526913f;
        return (_b0 + _b1 + _b2 + w * 0.1848f) * 0.25f;
    }

private:
    float _b0 = 0, _b1 = 0, _b2 = 0;
};

class OnePole {
public:
    void SetLowPass(float cutoff, float rate) { _a = 1.0f - std::exp(-kTwoPi * cutoff / rate); }
    float LowPass(float x) { return _z += _a * (x - _z); }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float _a = 1.0f;
    float _z = 0.0f;
};

// Biquad from the usual cookbook formulas; fixed coefficients between Set* calls.
class Biquad {
public:
    void SetLowPass(float f, float q, float rate) { Set(f, q, rate, Kind::Low); }
    void SetHighPass(float f, float q, float rate) { Set(f, q, rate, Kind::High); }
    void SetBandPass(float f, float q, float rate) { Set(f, q, rate, Kind::Band); }
    float Process(float x) {
        float y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }

private:
    enum class Kind { Low, High, Band };
    void Set(float f, float q, float rate, Kind kind);
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0, _z1 = 0, _z2 = 0;
};

// Zero-delay state-variable filter: stays stable while its cutoff sweeps every sample, which the
// whooshes and the wind need.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float x, float cutoff, float q, float rate);

private:
    float _ic1 = 0, _ic2 = 0;
};

// Simple stereo reverb: parallel damped combs into series allpasses per channel, with the right
// channel's delays spread so the tail is wide.
class Reverb {
public:
    Reverb(float rate, float roomSize, float damping);
    void Process(float inL, float inR, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t i = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t i = 0;
    };
    float CombStep(Comb& c, float x);
    static float AllpassStep(Allpass& a, float x);
    std::vector<Comb> _combL, _combR;
    std::vector<Allpass> _apL, _apR;
    float _feedback, _damp;
};

// A smooth random curve in [0, 1] that repeats every `period` seconds: a few sines whose
// frequencies are whole multiples of 1 / period, so a looped track's gusts and swells join too.
class LoopCurve {
public:
    LoopCurve(Rng& rng, float period, int lowest, int highest) : _period(period) {
        for (int k = lowest; k <= highest; ++k) {
            _parts.push_back(
                {static_cast<float>(k), rng.Uniform(), rng.Range(0.3f, 1.0f) / std::sqrt(static_cast<float>(k))});
            _sum += _parts.back().amp;
        }
    }
    float At(float t) const {
        float v = 0;
        for (const auto& p : _parts) v += p.amp * std::sin(kTwoPi * (p.k * t / _period + p.phase));
        return 0.5f + 0.5f * v / _sum;
    }

private:
    struct Part {
        float k, phase, amp;
    };
    std::vector<Part> _parts;
    float _period;
    float _sum = 0;
};

// Envelope shapes as functions of time since the note began.
inline float ExpDecay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
// Attack (linear), hold until `length`, then an exponential release with time constant `release`.
inline float AttackRelease(float t, float attack, float length, float release) {
    if (t < 0) return 0.0f;
    if (t < attack) return t / attack;
    if (t < length) return 1.0f;
    return std::exp(-(t - length) / release);
}
inline float Smoothstep(float x) {
    x = x < 0 ? 0 : (x > 1 ? 1 : x);
    return x * x * (3.0f - 2.0f * x);
}
// Equal-power pan: -1 left, +1 right.
inline void PanGains(float pan, float& l, float& r) {
    float a = (pan + 1.0f) * 0.25f * kPi;
    l = std::cos(a);
    r = std::sin(a);
}

}  // namespace soundgen

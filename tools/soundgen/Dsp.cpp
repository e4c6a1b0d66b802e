/*
 * Computes biquad coefficients, runs a state-variable filter and makes a stereo reverb tail. Set
 * only derives coefficients, while Svf and Reverb move their stored state on by one sample per
 * Process call, so samples have to arrive in order. Reverb sums eight parallel combs per channel,
 * then sends that sum through four allpasses in turn.
 */
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

void Biquad::Set(float f, float q, float rate, Kind kind) {
    // The upper limit stays below half the rate, for example 19845 Hz at 44100. The filter's delay
    // state is left alone, so coefficients can change in mid-signal. q must not be zero.
    f = std::clamp(f, 10.0f, rate * 0.45f);
    float w = kTwoPi * f / rate;
    float cw = std::cos(w);
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    float b0, b1, b2;
    switch (kind) {
        case Kind::Low:
            b0 = (1.0f - cw) * 0.5f;
            b1 = 1.0f - cw;
            b2 = b0;
            break;
        case Kind::High:
            b0 = (1.0f + cw) * 0.5f;
            b1 = -(1.0f + cw);
            b2 = b0;
            break;
        default:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2.0f * cw / a0;
    _a2 = (1.0f - alpha) / a0;
}

Svf::Out Svf::Process(float x, float cutoff, float q, float rate) {
    cutoff = std::clamp(cutoff, 10.0f, rate * 0.45f);
    float g = std::tan(kPi * cutoff / rate);
    // At the cutoff the band output has a gain of q, so a higher q is louder there as well as
    // narrower.
    float k = 1.0f / q;
    float a1 = 1.0f / (1.0f + g * (g + k));
    float a2 = g * a1;
    float a3 = g * a2;
    float v3 = x - _ic2;
    float v1 = a1 * _ic1 + a2 * v3;
    float v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2.0f * v1 - _ic1;
    _ic2 = 2.0f * v2 - _ic2;
    return {v2, v1, x - k * v1 - v2};
}

Reverb::Reverb(float rate, float roomSize, float damping) : _feedback(0.70f + 0.28f * roomSize), _damp(damping) {
    // Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not line up.
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[] = {556, 441, 341, 225};
    const int spread = 23;
    // Scaled lengths are truncated: at 48000 the 1116 line gets 1214 samples. Each line needs at
    // least one sample.
    float scale = rate / 44100.0f;
    for (int c : combs) {
        _combL.push_back({std::vector<float>(static_cast<std::size_t>(c * scale), 0.0f)});
        _combR.push_back({std::vector<float>(static_cast<std::size_t>((c + spread) * scale), 0.0f)});
    }
    for (int a : allpasses) {
        _apL.push_back({std::vector<float>(static_cast<std::size_t>(a * scale), 0.0f)});
        _apR.push_back({std::vector<float>(static_cast<std::size_t>((a + spread) * scale), 0.0f)});
    }
}

float Reverb::CombStep(Comb& c, float x) {
    float y = c.buf[c.i];
    c.store = y * (1.0f - _damp) + c.store * _damp;
    c.buf[c.i] = x + c.store * _feedback;
    if (++c.i == c.buf.size()) c.i = 0;
    return y;
}

float Reverb::AllpassStep(Allpass& a, float x) {
    float b = a.buf[a.i];
    float y = b - x;
    a.buf[a.i] = x + b * 0.5f;
    if (++a.i == a.buf.size()) a.i = 0;
    return y;
}

void Reverb::Process(float inL, float inR, float& outL, float& outR) {
    // Steady input grows by 1 / (1 - feedback) in a comb. At room size 0.5 that is 6.25, eight
    // combs make 50, and 0.015 brings it to 0.75. The output holds no dry signal.
    float in = (inL + inR) * 0.015f;
    float l = 0, r = 0;
    for (auto& c : _combL) l += CombStep(c, in);
    for (auto& c : _combR) r += CombStep(c, in);
    for (auto& a : _apL) l = AllpassStep(a, l);
    for (auto& a : _apR) r = AllpassStep(a, r);
    outL = l;
    outR = r;
}

}  // namespace soundgen

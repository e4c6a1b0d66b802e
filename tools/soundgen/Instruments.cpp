/*
 * Builds instrument voices as closures that take the seconds since the note began and give one
 * sample per call, or a left and right pair for Pad. Bell, MusicBox and Bass depend on time alone.
 * The others keep oscillators, filters, noise or a delay line in shared state that each call moves
 * on, so they must be called once per sample, in order and at the rate they were built with, and
 * copies share one state. Factories given an Rng draw from it only while building; apart from
 * Pluck, they use the draw to seed a generator of their own.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace soundgen {

VoiceFn Pluck(float freq, float rate, float brightness, float decaySeconds, Rng& rng) {
    struct State {
        std::vector<float> line;
        std::size_t pos = 0;
        float frac = 0;
        float loopGain = 1;
        float last = 0;
    };
    auto s = std::make_shared<State>();
    // At 441 Hz and a rate of 44100 the period is 99.5, so the line holds 100 samples and frac is
    // 0.5. Reading halfway between 100 and 99 samples back, plus the average's half sample, gives
    // the exact 100 of the pitch.
    float period = rate / freq - 0.5f;  // the two-point average adds half a sample
    std::size_t len = static_cast<std::size_t>(period);
    s->frac = period - static_cast<float>(len);
    s->line.resize(len + 1);
    // Pick noise, softened by a one-pole low-pass whose cutoff follows the brightness.
    OnePole lp;
    lp.SetLowPass(freq * (1.0f + 12.0f * brightness), rate);
    for (auto& v : s->line) v = lp.LowPass(rng.Bipolar());
    // The averaging in the loop passes a constant offset unchanged, so an offset left in the noise
    // would fade only through loopGain and outlast the upper partials.
    float mean = 0;
    for (float v : s->line) mean += v;
    mean /= static_cast<float>(s->line.size());
    for (auto& v : s->line) v -= mean;
    // The loss is per trip round the line. After decaySeconds the loop has made freq *
    // decaySeconds trips, which multiply to exp(-1), about 37%. Upper partials fade sooner because
    // of the averaging.
    s->loopGain = std::exp(-1.0f / (freq * decaySeconds));
    return [s](float t) {
        auto& line = s->line;
        // The oldest sample is len + 1 behind, the next len: between them lies the exact period.
        std::size_t i0 = s->pos;
        std::size_t i1 = (i0 + 1) % line.size();
        float out = line[i0] * s->frac + line[i1] * (1.0f - s->frac);
        float next = 0.5f * (out + s->last) * s->loopGain;
        s->last = out;
        // The oldest slot is overwritten only after it has been read. The fade-in below shapes the
        // output alone and stays out of the loop.
        line[i0] = next;
        s->pos = i1;
        return out * std::min(1.0f, t / 0.001f);
    };
}

VoiceFn Bell(float freq, float decay, float ratio, float index) {
    return [=](float t) {
        float env = std::exp(-t / decay);
        float attack = std::min(1.0f, t / 0.002f);
        // The modulation fades faster than the note, so a bright strike settles into a nearly pure
        // sine. With a ratio of 2 the added partials fall on odd multiples of freq.
        float mod = index * std::exp(-t / (decay * 0.35f)) * std::sin(kTwoPi * freq * ratio * t);
        float body = std::sin(kTwoPi * freq * t + mod);
        float octave = 0.25f * std::exp(-t / (decay * 0.5f)) * std::sin(kTwoPi * freq * 2.0f * t);
        return (body + octave) * env * attack;
    };
}

VoiceFn Marimba(float freq, float rate, Rng& rng) {
    auto knock = std::make_shared<Biquad>();
    knock->SetBandPass(freq * 2.0f, 1.5f, rate);
    auto noise = std::make_shared<Rng>(rng.Next());
    return [=](float t) {
        float attack = std::min(1.0f, t / 0.0015f);
        float f0 = std::sin(kTwoPi * freq * t) * std::exp(-t / 0.45f);
        float f4 = 0.35f * std::sin(kTwoPi * freq * 3.93f * t) * std::exp(-t / 0.06f);
        float f10 = 0.08f * std::sin(kTwoPi * freq * 9.2f * t) * std::exp(-t / 0.015f);
        // The mallet noise is left out of the attack ramp, so the knock is heard at once while the
        // tones fade in over 1.5 ms.
        float mallet = knock->Process(noise->Bipolar()) * std::exp(-t / 0.006f) * 0.6f;
        return (f0 + f4 + f10) * attack + mallet;
    };
}

VoiceFn MusicBox(float freq) {
    return [=](float t) {
        float attack = std::min(1.0f, t / 0.001f);
        float f0 = std::sin(kTwoPi * freq * t) * std::exp(-t / 0.9f);
        float f2 = 0.18f * std::sin(kTwoPi * freq * 2.0f * t) * std::exp(-t / 0.35f);
        // The high, inharmonic partial is gone within a fraction of a second, leaving the
        // fundamental to ring with its 0.9 s time constant.
        float tine = 0.22f * std::sin(kTwoPi * freq * 5.43f * t) * std::exp(-t / 0.05f);
        return (f0 + f2 + tine) * attack;
    };
}

VoiceFn Flute(float freq, float rate, float length, Rng& rng) {
    struct State {
        Osc osc;
        Biquad breath;
        Rng noise{0};
    };
    auto s = std::make_shared<State>();
    s->breath.SetBandPass(freq * 2.0f, 2.0f, rate);
    s->noise = Rng(rng.Next());
    return [=](float t) {
        float env = AttackRelease(t, 0.08f, length, 0.12f);
        // The vibrato moves the pitch by 0.6%, about ten cents, five times a second, and fades in
        // over the first 0.4 s. Osc adds up phase, so the changing frequency causes no jumps.
        float vib = 1.0f + 0.006f * std::sin(kTwoPi * 5.0f * t) * Smoothstep(t / 0.4f);
        float tone = s->osc.Sine(freq * vib, rate);
        // Cubing a sine adds its third harmonic, here at 3% of the tone's level.
        float soft = tone + 0.12f * tone * tone * tone;
        float air = s->breath.Process(s->noise.Bipolar()) * 0.25f;
        return (soft + air) * env;
    };
}

VoiceFn Bass(float freq, float length) {
    return [=](float t) {
        // The level starts towards 1 and sinks to 0.65 while the note is held, which gives the
        // start some punch.
        float env = AttackRelease(t, 0.006f, length, 0.08f) * (0.65f + 0.35f * std::exp(-t / 0.15f));
        float p = kTwoPi * freq * t;
        return (std::sin(p) + 0.3f * std::sin(2.0f * p) * std::exp(-t / 0.2f) + 0.08f * std::sin(3.0f * p)) * env;
    };
}

StereoVoiceFn Pad(float freq, float rate, float length, float attack, float release, float cutoff) {
    struct State {
        Osc l1, l2, r1, r2;
        Biquad fl, fr;
    };
    auto s = std::make_shared<State>();
    // Different start phases keep the saws from rising in step at the first sample.
    s->l1.Reset(0.1f);
    s->l2.Reset(0.6f);
    s->r1.Reset(0.35f);
    s->r2.Reset(0.85f);
    s->fl.SetLowPass(cutoff, 0.6f, rate);
    s->fr.SetLowPass(cutoff, 0.6f, rate);
    const float d = 0.004f;  // about seven cents
    return [=](float t, float& l, float& r) {
        // `attack` must not exceed `length`, or the level jumps when the attack ends and the
        // release has already begun.
        float env = t < attack ? Smoothstep(t / attack) : (t < length ? 1.0f : std::exp(-(t - length) / release));
        // Each side mixes one saw tuned down with one tuned up, in mirrored amounts. At 440 Hz
        // both sides beat about 2.6 times a second, but with different waves, which makes the pad
        // wide.
        float a = s->l1.Saw(freq * (1 - d), rate) + s->l2.Saw(freq * (1 + d * 0.5f), rate);
        float b = s->r1.Saw(freq * (1 + d), rate) + s->r2.Saw(freq * (1 - d * 0.5f), rate);
        l = s->fl.Process(a) * env * 0.5f;
        r = s->fr.Process(b) * env * 0.5f;
    };
}

VoiceFn Brass(float freq, float rate, float length) {
    struct State {
        Osc a, b;
        Svf f;
    };
    auto s = std::make_shared<State>();
    s->b.Reset(0.3f);
    return [=](float t) {
        float env = AttackRelease(t, 0.04f, length, 0.15f);
        float bright = 0.4f + 0.6f * std::exp(-t / 0.3f);
        float x = s->a.Saw(freq, rate) + s->b.Saw(freq * 1.003f, rate);
        // The cutoff follows the envelope, from about 6 times freq just after the attack to 3.5
        // times in a long hold and towards 1.5 in the release. It moves every sample, hence Svf
        // and not Biquad.
        float y = s->f.Process(x, freq * (1.5f + 5.0f * bright * env), 0.9f, rate).low;
        return y * env * 0.5f;
    };
}

VoiceFn NoiseBand(float rate, Rng& rng, std::function<float(float)> center, float q, std::function<float(float)> env) {
    auto f = std::make_shared<Svf>();
    auto noise = std::make_shared<Rng>(rng.Next());
    // `center` and `env` are asked on every sample, so both can move freely during the note.
    return [=](float t) { return f->Process(noise->Bipolar(), center(t), q, rate).band * env(t); };
}

VoiceFn Modal(std::vector<Mode> modes, float rate, Rng& rng, float strikeNoise) {
    // The strike sits in the band where the modes are, so a knock stays a knock and not a click.
    float top = 0;
    // The strike is centred a little above the highest mode: 2250 Hz gives 2700. An empty list
    // gives 0, which Biquad raises to 10 Hz, and only the strike noise remains.
    for (const Mode& m : modes) top = std::max(top, m.freq);
    auto hp = std::make_shared<Biquad>();
    hp->SetBandPass(top * 1.2f, 0.6f, rate);
    auto noise = std::make_shared<Rng>(rng.Next());
    return [=](float t) {
        float v = 0;
        for (const Mode& m : modes) v += m.level * std::sin(kTwoPi * m.freq * t) * std::exp(-t / m.decay);
        v *= std::min(1.0f, t / 0.0008f);
        return v + hp->Process(noise->Bipolar()) * strikeNoise * std::exp(-t / 0.003f);
    };
}

VoiceFn Glide(float rate, std::function<float(float)> freq, std::function<float(float)> env) {
    auto osc = std::make_shared<Osc>();
    // The phase is accumulated sample by sample. Computing sin(2 pi * freq(t) * t) instead would
    // give a wrong pitch while freq moves.
    return [=](float t) { return osc->Sine(freq(t), rate) * env(t); };
}

VoiceFn Kick(float rate, float punch) {
    auto osc = std::make_shared<Osc>();
    return [=](float t) {
        // The drum drops from 143 towards 48 Hz; the click is a short pulse, not noise, and
        // `punch` scales only that.
        float f = 48.0f + 95.0f * std::exp(-t / 0.035f);
        float body = osc->Sine(f, rate) * std::exp(-t / 0.16f);
        float click = (1.0f - std::exp(-t / 0.0006f)) * std::exp(-t / 0.003f) * 0.4f * punch;
        return (body + click) * std::min(1.0f, t / 0.0015f);
    };
}

VoiceFn Shaker(float rate, Rng& rng) {
    auto hp = std::make_shared<Biquad>();
    hp->SetHighPass(6500.0f, 0.7f, rate);
    auto noise = std::make_shared<Rng>(rng.Next());
    return [=](float t) {
        float env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.028f);
        return hp->Process(noise->Bipolar()) * env;
    };
}

VoiceFn Snap(float rate, Rng& rng) {
    auto bp = std::make_shared<Biquad>();
    bp->SetBandPass(1600.0f, 0.9f, rate);
    auto noise = std::make_shared<Rng>(rng.Next());
    return [=](float t) {
        // Three quick claps blur into one soft snap.
        float env = 0.0f;
        // ExpDecay is 0 before its start, so claps still to come add nothing. They start at 0, 9
        // and 18 ms, and only the last has the long 70 ms tail.
        for (int k = 0; k < 3; ++k) env += ExpDecay(t - 0.009f * static_cast<float>(k), k == 2 ? 0.07f : 0.006f);
        return bp->Process(noise->Bipolar()) * env * 0.8f;
    };
}

}  // namespace soundgen

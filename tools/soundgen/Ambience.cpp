// Ambient loops: forest, snow, desert and the general surround bed. Noise beds are filtered from
// noise written into the looped track itself (so the filter input repeats), every slow swell is a
// LoopCurve, and the scattered calls and chimes wrap around the loop point like the music's notes.

#include <cmath>
#include <memory>

#include "Catalog.h"
#include "Instruments.h"

namespace soundgen {
namespace {

constexpr float kRate = 44100.0f;
constexpr float kLoop = 40.0f;

// Rounds a frequency to a whole number of cycles per loop, for tones that never stop.
float LoopHz(float hz) { return std::round(hz * kLoop) / kLoop; }

void Wet(Track& mix, const Track& send, float size, float damping, float wet) {
    Track bus = send;
    auto rev = std::make_shared<Reverb>(kRate, size, damping);
    bus.Process([rev](float& l, float& r) {
        float wl, wr;
        rev->Process(l, r, wl, wr);
        l = wl;
        r = wr;
    });
    mix.Mix(send);
    mix.Mix(bus, wet);
}

// Wind: noise through a band-pass whose centre and level follow slow gusts, independently per side.
Track Wind(std::uint64_t seed, float lowHz, float highHz, float q, float level, int fastest) {
    Track t(kLoop, true);
    t.AddNoise(seed, 1.0f);
    Rng rng(seed + 1);
    auto gustL = std::make_shared<LoopCurve>(rng, kLoop, 1, fastest);
    auto gustR = std::make_shared<LoopCurve>(rng, kLoop, 1, fastest);
    // A band-pass alone leaves a hiss far above its centre; the low-pass after it rounds that off.
    auto fl = std::make_shared<Svf>(), fr = std::make_shared<Svf>();
    auto tl = std::make_shared<Svf>(), tr = std::make_shared<Svf>();
    t.ProcessIndexed([=](std::size_t i, float& l, float& r) {
        float s = static_cast<float>(i) / kRate;
        float gl = Smoothstep((gustL->At(s) - 0.2f) / 0.6f), gr = Smoothstep((gustR->At(s) - 0.2f) / 0.6f);
        float cl = lowHz + (highHz - lowHz) * gl, cr = lowHz + (highHz - lowHz) * gr;
        l = tl->Process(fl->Process(l, cl, q, kRate).band, cl * 2.0f, 0.7f, kRate).low * level * (0.25f + 0.75f * gl);
        r = tr->Process(fr->Process(r, cr, q, kRate).band, cr * 2.0f, 0.7f, kRate).low * level * (0.25f + 0.75f * gr);
    });
    return t;
}

// A songbird's phrase: a run of quick chirps, each a steep sweep, the run drifting in pitch.
void Trill(Track& t, Rng& rng, float at, float pan, float gain) {
    int count = 4 + rng.Int(6);
    float from = rng.Range(2800.0f, 4600.0f), to = from * rng.Range(0.7f, 1.25f);
    float len = rng.Range(0.035f, 0.07f), gap = len + rng.Range(0.02f, 0.06f);
    float depth = rng.Range(0.2f, 0.45f) * (rng.Int(2) == 0 ? 1.0f : -1.0f);
    for (int i = 0; i < count; ++i) {
        float centre = from * std::pow(to / from, static_cast<float>(i) / static_cast<float>(count - 1));
        float g = gain * (0.7f + 0.3f * std::sin(static_cast<float>(i) * 0.9f));
        t.Voice(at + gap * static_cast<float>(i), len, g, pan,
                Glide(
                    kRate, [=](float s) { return centre * (1.0f + depth * (2.0f * s / len - 1.0f)); },
                    [=](float s) { return std::sin(kPi * s / len); }));
    }
}

// A warbling call: a tone with fast vibrato and a tremolo.
void Warble(Track& t, Rng& rng, float at, float pan, float gain) {
    float centre = rng.Range(2200.0f, 3400.0f), len = rng.Range(0.6f, 1.2f), rate = rng.Range(18.0f, 30.0f);
    t.Voice(at, len, gain, pan,
            Glide(
                kRate, [=](float s) { return centre * (1.0f + 0.09f * std::sin(kTwoPi * rate * s)); },
                [=](float s) { return std::sin(kPi * s / len) * (0.6f + 0.4f * std::sin(kTwoPi * rate * 0.5f * s)); }));
}

// Two falling notes from a distant bird.
void Call(Track& t, float at, float pan, float gain, float high, float low) {
    for (int i = 0; i < 2; ++i) {
        float f = i == 0 ? high : low;
        t.Voice(at + 0.38f * static_cast<float>(i), 0.3f, gain, pan,
                Glide(
                    kRate, [=](float s) { return f * (1.0f - 0.03f * s); },
                    [](float s) { return std::sin(kPi * s / 0.3f) * std::sin(kPi * s / 0.3f); }));
    }
}

Track Forest() {
    Rng rng(300);
    Track mix = Wind(301, 700.0f, 2600.0f, 0.6f, 0.3f, 7);
    Track low = Wind(302, 120.0f, 300.0f, 0.7f, 0.45f, 4);
    mix.Mix(low);
    Track birds(kLoop, true);
    // Birds sing in little bouts with rests between, so the loop does not sound like a metronome.
    float at = 0.5f;
    while (at < kLoop) {
        float pan = rng.Range(-0.8f, 0.8f);
        switch (rng.Int(4)) {
            case 0:
            case 1:
                Trill(birds, rng, at, pan, rng.Range(0.08f, 0.16f));
                break;
            case 2:
                Warble(birds, rng, at, pan, rng.Range(0.06f, 0.11f));
                break;
            default:
                Call(birds, at, pan, rng.Range(0.05f, 0.08f), 700.0f, 560.0f);
                break;
        }
        at += rng.Range(1.2f, 3.8f);
    }
    Wet(mix, birds, 0.6f, 0.5f, 0.8f);
    mix.Normalize(-3.0f);
    return mix;
}

Track Snow() {
    Rng rng(400);
    Track mix = Wind(401, 300.0f, 1000.0f, 4.0f, 0.9f, 6);
    Track whistle = Wind(402, 1500.0f, 2500.0f, 12.0f, 0.5f, 9);
    Track body = Wind(403, 150.0f, 500.0f, 0.7f, 0.35f, 3);
    mix.Mix(whistle, 0.6f);
    mix.Mix(body);
    Track chimes(kLoop, true);
    const int pent[] = {88, 91, 93, 95, 98, 100};
    float at = 2.0f;
    while (at < kLoop) {
        int cluster = 1 + rng.Int(3);
        for (int i = 0; i < cluster; ++i) {
            float note = static_cast<float>(pent[rng.Int(6)]);
            chimes.Voice(at + 0.15f * static_cast<float>(i), 3.0f, rng.Range(0.06f, 0.12f), rng.Range(-0.7f, 0.7f),
                         Bell(MidiToHz(note), 0.9f, 2.0f, 0.7f));
        }
        at += rng.Range(3.0f, 6.5f);
    }
    Wet(mix, chimes, 0.85f, 0.3f, 1.2f);
    mix.Normalize(-3.0f);
    return mix;
}

Track Desert() {
    Rng rng(500);
    Track mix = Wind(501, 200.0f, 650.0f, 0.8f, 0.9f, 5);
    Track sand = Wind(502, 4500.0f, 7000.0f, 0.7f, 0.12f, 8);
    mix.Mix(sand);
    // A warm, barely-there drone: D and A, each a pair of close tones that beat slowly.
    Track drone(kLoop, true);
    auto swell = std::make_shared<LoopCurve>(rng, kLoop, 1, 3);
    // Written straight into the loop (not as a voice, which would fade out at the loop point).
    for (float hz : {73.42f, 110.0f, 146.83f}) {
        float a = LoopHz(hz), b = LoopHz(hz + 0.2f);
        drone.ProcessIndexed([=](std::size_t i, float& l, float& r) {
            float s = static_cast<float>(i) / kRate;
            float e = 0.05f * (0.4f + 0.6f * swell->At(s));
            l += std::sin(kTwoPi * a * s) * e;
            r += std::sin(kTwoPi * b * s) * e;
        });
    }
    mix.Mix(drone);
    Track calls(kLoop, true);
    for (float at : {6.0f, 27.0f}) {
        float pan = rng.Range(-0.6f, 0.6f);
        auto osc = std::make_shared<Osc>();
        calls.Voice(at, 0.9f, 0.1f, pan, [osc](float s) {
            float f = 2900.0f - 900.0f * Smoothstep(s / 0.8f);
            float rough = 0.7f + 0.3f * std::sin(kTwoPi * 70.0f * s);
            return osc->Sine(f, kRate) * rough * std::sin(kPi * std::min(1.0f, s / 0.9f)) * std::exp(-s / 0.5f);
        });
    }
    // Insects buzz in two long swells, from the side.
    for (float at : {14.0f, 33.0f}) {
        float len = rng.Range(3.5f, 5.0f);
        auto noise = std::make_shared<Rng>(rng.Next());
        auto bp = std::make_shared<Svf>();
        calls.Voice(at, len, 0.08f, rng.Range(-0.9f, 0.9f), [=](float s) {
            float pulse = 0.5f + 0.5f * std::sin(kTwoPi * 42.0f * s);
            return bp->Process(noise->Bipolar(), 5200.0f, 6.0f, kRate).band * pulse * pulse * std::sin(kPi * s / len);
        });
    }
    Wet(mix, calls, 0.8f, 0.4f, 1.0f);
    mix.Normalize(-3.0f);
    return mix;
}

// The general bed: slow major-seventh chords swelling under a breath of air and rare chimes.
Track Surround() {
    Rng rng(600);
    Track pad(kLoop, true);
    const std::vector<int> chords[] = {{48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 55, 59}};
    for (int c = 0; c < 4; ++c) {
        for (int n : chords[c]) {
            pad.VoiceStereo(10.0f * static_cast<float>(c), 14.0f, 0.12f,
                            Pad(MidiToHz(static_cast<float>(n)), kRate, 10.0f, 2.5f, 2.0f, 900.0f));
        }
    }
    Track mix = Wind(601, 2000.0f, 5000.0f, 0.6f, 0.08f, 4);
    Track chimes(kLoop, true);
    const int pent[] = {72, 74, 76, 79, 81, 84};
    for (int i = 0; i < 9; ++i) {
        float at = rng.Range(0.0f, kLoop);
        chimes.Voice(at, 3.0f, rng.Range(0.06f, 0.1f), rng.Range(-0.7f, 0.7f),
                     Bell(MidiToHz(static_cast<float>(pent[rng.Int(6)])), 1.0f, 2.0f, 0.5f));
    }
    pad.Mix(chimes);
    Wet(mix, pad, 0.85f, 0.45f, 1.0f);
    mix.Normalize(-3.0f);
    return mix;
}

}  // namespace

std::vector<Recipe> AmbienceRecipes() {
    return {{"forest", Forest}, {"snow", Snow}, {"desert", Desert}, {"surround_01", Surround}};
}

}  // namespace soundgen

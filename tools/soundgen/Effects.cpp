// Short effects: the merge pop, the release flick, the whoosh, the goal ding, the win jingles, the
// three obstacle breaks and the character hits and cheers.

#include <cmath>
#include <memory>

#include "Catalog.h"
#include "Instruments.h"

namespace soundgen {
namespace {

constexpr float kRate = 44100.0f;

auto Const(float v) {
    return [v](float) { return v; };
}

// A small room around a one-shot: `wet` of reverb mixed over the dry sound.
void Room(Track& t, float size, float damping, float wet) {
    auto rev = std::make_shared<Reverb>(kRate, size, damping);
    t.Process([rev, wet](float& l, float& r) {
        float wl, wr;
        rev->Process(l, r, wl, wr);
        l += wl * wet;
        r += wr * wet;
    });
}

void Finish(Track& t, float peakDb) {
    t.TrimTail(-66.0f, 0.05f);
    t.FadeEdges(0.0005f, 0.02f);
    t.Normalize(peakDb);
}

// A rising sine bubble: the ring of an air pocket as it bursts at the surface. The pitch climbs by
// `rise` times its start within a few tens of milliseconds and settles there as it dies away.
VoiceFn Bubble(float f0, float rise, float decay) {
    return Glide(kRate, [=](float t) { return f0 * (1.0f + (rise - 1.0f) * (1.0f - std::exp(-t / 0.035f))); },
                 [=](float t) { return std::min(1.0f, t / 0.002f) * std::exp(-t / decay); });
}

Track Merge() {
    Track t(0.7f, false, 1);
    Rng rng(11);
    t.Voice(0.0f, 0.3f, 1.0f, 0, Bubble(300.0f, 2.6f, 0.045f));
    t.Voice(0.045f, 0.2f, 0.45f, 0, Bubble(560.0f, 2.2f, 0.03f));
    t.Voice(0.0f, 0.15f, 0.55f, 0, Glide(kRate, [](float s) { return 95.0f + 60.0f * std::exp(-s / 0.02f); },
                                         [](float s) { return std::min(1.0f, s / 0.003f) * std::exp(-s / 0.04f); }));
    t.Voice(0.0f, 0.1f, 0.25f, 0, NoiseBand(kRate, rng, Const(2800.0f), 0.9f, [](float s) { return std::exp(-s / 0.012f); }));
    Room(t, 0.1f, 0.6f, 0.25f);
    Finish(t, -3.0f);
    return t;
}

Track Release() {
    Track t(0.4f, false, 1);
    Rng rng(12);
    t.Voice(0.0f, 0.25f, 1.0f, 0, NoiseBand(kRate, rng, [](float s) { return 600.0f * std::exp(std::min(s, 0.12f) / 0.07f); }, 2.2f,
                                          [](float s) { return std::min(1.0f, s / 0.012f) * std::exp(-s / 0.05f); }));
    t.Voice(0.0f, 0.12f, 0.35f, 0, Glide(kRate, [](float s) { return 330.0f * (1.0f + 0.6f * std::exp(-s / 0.008f)); },
                                         [](float s) { return std::min(1.0f, s / 0.001f) * std::exp(-s / 0.022f); }));
    Room(t, 0.15f, 0.6f, 0.4f);
    Finish(t, -6.0f);
    return t;
}

Track FastWhoosh() {
    Track t(0.6f, false, 2);
    Rng rng(13);
    const float peak = 0.17f;
    auto env = [peak](float s) {
        float x = s / peak;
        return x * x * std::exp(2.0f * (1.0f - x));
    };
    auto band = std::make_shared<Svf>();
    auto body = std::make_shared<Svf>();
    auto white = std::make_shared<Rng>(rng.Next());
    auto pink = std::make_shared<PinkNoise>();
    t.VoiceStereo(0.0f, 0.6f, 1.0f, [=](float s, float& l, float& r) {
        float e = env(s);
        float n = pink->Next(*white) * 2.0f + white->Bipolar() * 0.3f;
        float v = band->Process(n, 350.0f + 2800.0f * e, 1.4f, kRate).band * e;
        v += body->Process(n, 300.0f, 0.7f, kRate).low * e * 1.2f;
        float gl, gr;
        PanGains(-0.75f + 1.5f * std::min(1.0f, s / 0.45f), gl, gr);
        l = v * gl;
        r = v * gr;
    });
    Finish(t, -4.0f);
    return t;
}

Track Phrase() {
    Track t(1.3f, false, 1);
    Rng rng(14);
    t.Voice(0.0f, 1.0f, 0.8f, 0, Marimba(MidiToHz(84), kRate, rng));
    t.Voice(0.0f, 1.0f, 0.35f, 0, Bell(MidiToHz(96), 0.25f, 2.0f, 1.0f));
    t.Voice(0.0f, 0.08f, 0.4f, 0, Glide(kRate, [](float s) { return 120.0f + 110.0f * std::exp(-s / 0.01f); },
                                        [](float s) { return std::exp(-s / 0.025f); }));
    Room(t, 0.4f, 0.4f, 0.8f);
    Finish(t, -4.0f);
    return t;
}

// Bright sparkles scattered over a span: high bell notes from a major pentatonic.
void Sparkles(Track& t, Rng& rng, float from, float to, int count, float gain) {
    const int pent[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < count; ++i) {
        float at = rng.Range(from, to);
        float note = 91.0f + static_cast<float>(pent[rng.Int(5)] + 12 * rng.Int(2));
        float fade = std::exp(-(at - from) / (to - from + 0.01f));
        t.Voice(at, 0.8f, gain * rng.Range(0.4f, 1.0f) * fade, rng.Range(-0.8f, 0.8f), Bell(MidiToHz(note), 0.2f, 2.0f, 0.5f));
    }
}

Track Win0() {
    Track t(3.2f, false, 2);
    Rng rng(20);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        float at = 0.09f * static_cast<float>(i);
        float pan = -0.4f + 0.27f * static_cast<float>(i);
        t.Voice(at, 1.0f, 0.6f, pan, Marimba(MidiToHz(notes[i]), kRate, rng));
        t.Voice(at, 1.0f, 0.3f, pan, Bell(MidiToHz(notes[i] + 12), 0.4f, 2.0f, 1.5f));
    }
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f}) {
        t.Voice(0.40f, 2.0f, 0.28f, (n - 80.0f) / 16.0f, Bell(MidiToHz(n), 0.8f, 2.0f, 1.2f));
    }
    Sparkles(t, rng, 0.42f, 1.3f, 12, 0.12f);
    Room(t, 0.6f, 0.3f, 1.0f);
    Finish(t, -2.0f);
    return t;
}

Track Win1() {
    Track t(3.0f, false, 2);
    Rng rng(21);
    const float lead[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        float at = 0.12f * static_cast<float>(i);
        t.Voice(at, 0.3f, 0.5f, -0.2f, Brass(MidiToHz(lead[i]), kRate, 0.09f));
        t.Voice(at, 0.6f, 0.25f, 0.2f, Bell(MidiToHz(lead[i] + 12), 0.3f, 2.0f, 1.0f));
    }
    t.Voice(0.36f, 1.2f, 0.55f, 0.0f, Brass(MidiToHz(79), kRate, 0.65f));
    for (float n : {60.0f, 64.0f, 67.0f}) t.Voice(0.36f, 1.2f, 0.3f, (n - 64.0f) / 8.0f, Brass(MidiToHz(n), kRate, 0.65f));
    t.Voice(0.36f, 1.6f, 0.35f, 0.0f, Bell(MidiToHz(91), 0.7f, 2.0f, 1.4f));
    t.Voice(0.36f, 0.5f, 0.5f, 0.0f, Kick(kRate, 0.3f));
    Sparkles(t, rng, 0.4f, 1.4f, 10, 0.1f);
    Room(t, 0.65f, 0.35f, 1.1f);
    Finish(t, -2.0f);
    return t;
}

Track Win2() {
    Track t(3.4f, false, 2);
    Rng rng(22);
    const int pent[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 11; ++i) {
        float note = 72.0f + static_cast<float>(pent[i % 5] + 12 * (i / 5));
        float at = 0.045f * static_cast<float>(i);
        t.Voice(at, 0.8f, 0.35f, -0.7f + 0.14f * static_cast<float>(i), MusicBox(MidiToHz(note)));
    }
    float chordAt = 0.52f;
    for (float n : {60.0f, 67.0f, 72.0f, 76.0f, 79.0f}) {
        t.VoiceStereo(chordAt, 2.2f, 0.22f, Pad(MidiToHz(n), kRate, 0.5f, 0.02f, 0.5f, 2600.0f));
        t.Voice(chordAt, 2.0f, 0.22f, (n - 70.0f) / 12.0f, Bell(MidiToHz(n + 12), 0.9f, 2.0f, 1.0f));
    }
    Sparkles(t, rng, 0.55f, 1.8f, 16, 0.12f);
    Room(t, 0.7f, 0.3f, 1.0f);
    Finish(t, -2.0f);
    return t;
}

std::vector<Mode> WoodModes(float scale, float decayScale) {
    std::vector<Mode> m = {{190, 0.09f, 0.8f}, {410, 0.06f, 0.7f},   {680, 0.05f, 0.6f},
                           {1050, 0.035f, 0.5f}, {1530, 0.025f, 0.35f}, {2250, 0.018f, 0.25f}};
    for (auto& x : m) {
        x.freq *= scale;
        x.decay *= decayScale;
    }
    return m;
}

Track BreakBox() {
    Track t(0.9f, false, 2);
    Rng rng(30);
    t.Voice(0.0f, 0.4f, 0.9f, 0.0f, Modal(WoodModes(1.0f, 1.0f), kRate, rng, 1.4f));
    t.Voice(0.0f, 0.3f, 0.7f, 0.0f, Glide(kRate, [](float s) { return 70.0f + 40.0f * std::exp(-s / 0.02f); },
                                         [](float s) { return std::exp(-s / 0.07f); }));
    // The plank gives way in two more cracks before the pieces fall.
    t.Voice(0.028f, 0.3f, 0.55f, -0.3f, Modal(WoodModes(1.3f, 0.7f), kRate, rng, 1.6f));
    t.Voice(0.065f, 0.3f, 0.45f, 0.3f, Modal(WoodModes(1.15f, 0.8f), kRate, rng, 1.2f));
    // Splinters: a dense crackle of fibres tearing in the first few tens of milliseconds.
    for (int i = 0; i < 30; ++i) {
        float at = rng.Range(0.0f, 0.09f);
        float len = rng.Range(0.001f, 0.003f);
        t.Voice(at, len * 5.0f, 0.35f * rng.Range(0.3f, 1.0f), rng.Range(-0.5f, 0.5f),
                NoiseBand(kRate, rng, Const(rng.Range(1500.0f, 4500.0f)), 1.2f, [len](float s) { return std::exp(-s / len); }));
    }
    float at = 0.06f;
    for (int i = 0; i < 7; ++i) {
        at += rng.Range(0.025f, 0.08f);
        float g = 0.38f * std::exp(-static_cast<float>(i) / 3.5f);
        t.Voice(at, 0.2f, g, rng.Range(-0.7f, 0.7f), Modal(WoodModes(rng.Range(1.6f, 3.2f), 0.5f), kRate, rng, 0.8f));
    }
    Room(t, 0.3f, 0.5f, 0.5f);
    Finish(t, -2.0f);
    return t;
}

// A tiny glass or ice fragment ringing: two or three inharmonic partials that die fast.
VoiceFn Tinkle(Rng& rng, float lo, float hi, float decayLo, float decayHi) {
    float f = rng.Range(lo, hi);
    float r1 = rng.Range(1.35f, 1.7f), r2 = rng.Range(2.1f, 2.8f);
    float d = rng.Range(decayLo, decayHi);
    float a2 = rng.Range(0.2f, 0.6f), a3 = rng.Range(0.1f, 0.4f);
    return [=](float s) {
        float v = std::sin(kTwoPi * f * s) + a2 * std::sin(kTwoPi * f * r1 * s) * std::exp(-s / (d * 0.6f)) +
                  a3 * std::sin(kTwoPi * f * r2 * s) * std::exp(-s / (d * 0.4f));
        return v * std::exp(-s / d) * std::min(1.0f, s / 0.0005f);
    };
}

Track BreakGlass() {
    Track t(1.8f, false, 2);
    Rng rng(31);
    t.Voice(0.0f, 0.1f, 0.8f, 0.0f, NoiseBand(kRate, rng, Const(5200.0f), 0.6f, [](float s) { return std::exp(-s / 0.012f); }));
    t.Voice(0.0f, 0.4f, 0.5f, 0.0f, Modal({{2700, 0.09f, 0.5f}, {3900, 0.07f, 0.45f}, {5200, 0.06f, 0.4f},
                                           {6800, 0.05f, 0.3f}, {8300, 0.04f, 0.25f}},
                                          kRate, rng, 1.0f));
    for (int i = 0; i < 80; ++i) {
        float at = 0.008f + std::min(1.3f, -std::log(1.0f - rng.Uniform() * 0.98f) * 0.22f);
        float g = 0.42f * std::exp(-at / 0.45f) * rng.Range(0.3f, 1.0f);
        t.Voice(at, 0.25f, g, rng.Range(-0.9f, 0.9f), Tinkle(rng, 2400.0f, 7800.0f, 0.02f, 0.08f));
    }
    t.Voice(0.02f, 0.8f, 0.12f, 0.0f, NoiseBand(kRate, rng, Const(6500.0f), 0.8f, [](float s) { return std::exp(-s / 0.25f) * std::min(1.0f, s / 0.05f); }));
    Room(t, 0.35f, 0.2f, 0.5f);
    Finish(t, -2.0f);
    return t;
}

Track BreakIce() {
    Track t(1.0f, false, 2);
    Rng rng(32);
    // The crack itself: a fast downward zip, which is how ice under stress sounds.
    t.Voice(0.0f, 0.12f, 0.55f, 0.0f, Glide(kRate, [](float s) { return 900.0f + 3400.0f * std::exp(-s / 0.012f); },
                                           [](float s) { return std::exp(-s / 0.03f); }));
    t.Voice(0.0f, 0.2f, 0.6f, 0.0f, Glide(kRate, [](float s) { return 110.0f + 60.0f * std::exp(-s / 0.015f); },
                                         [](float s) { return std::exp(-s / 0.05f); }));
    for (int i = 0; i < 140; ++i) {
        float at = std::min(0.5f, -std::log(1.0f - rng.Uniform() * 0.99f) * 0.09f);
        float centre = rng.Range(1200.0f, 5200.0f);
        float len = rng.Range(0.001f, 0.004f);
        float g = 0.55f * std::exp(-at / 0.18f) * rng.Range(0.3f, 1.0f);
        t.Voice(at, len * 4.0f, g, rng.Range(-0.8f, 0.8f), NoiseBand(kRate, rng, Const(centre), 1.5f, [len](float s) {
                    return std::min(1.0f, s / 0.0003f) * std::exp(-s / len);
                }));
    }
    for (int i = 0; i < 16; ++i) {
        float at = rng.Range(0.04f, 0.6f);
        t.Voice(at, 0.3f, 0.16f * std::exp(-at / 0.4f), rng.Range(-0.8f, 0.8f), Tinkle(rng, 1500.0f, 4800.0f, 0.04f, 0.11f));
    }
    Room(t, 0.3f, 0.3f, 0.45f);
    Finish(t, -2.0f);
    return t;
}

// A short vocal grunt: a saw glide through two formant band-passes.
VoiceFn Grunt(float rate, float fromHz, float toHz, float glide, float length, float f1, float f2, float f2To) {
    struct State {
        Osc osc;
        Svf a, b;
    };
    auto s = std::make_shared<State>();
    return [=](float t) {
        float x = std::min(1.0f, t / glide);
        float pitch = fromHz + (toHz - fromHz) * x;
        float v = s->osc.Saw(pitch, rate);
        float form2 = f2 + (f2To - f2) * x;
        float y = s->a.Process(v, f1, 4.0f, rate).band + 0.6f * s->b.Process(v, form2, 6.0f, rate).band;
        return y * AttackRelease(t, 0.015f, length, 0.05f);
    };
}

Track PlayerHit(int variant) {
    Track t(0.6f, false, 1);
    Rng rng(40 + static_cast<std::uint64_t>(variant));
    const float k[] = {1.0f, 0.85f, 1.15f};
    float kk = k[variant];
    t.Voice(0.0f, 0.4f, 1.0f, 0, Glide(kRate, [kk](float s) { return (55.0f + 100.0f * std::exp(-s / 0.04f)) * kk; },
                                       [](float s) { return std::exp(-s / 0.12f); }));
    t.Voice(0.0f, 0.08f, 0.5f, 0, NoiseBand(kRate, rng, Const(1200.0f * kk), 0.8f, [](float s) { return std::exp(-s / 0.015f); }));
    switch (variant) {
        case 0: t.Voice(0.02f, 0.3f, 0.55f, 0, Grunt(kRate, 260, 170, 0.2f, 0.17f, 500, 900, 800)); break;
        case 1: t.Voice(0.02f, 0.3f, 0.55f, 0, Grunt(kRate, 220, 150, 0.22f, 0.19f, 650, 1100, 1000)); break;
        default: t.Voice(0.02f, 0.35f, 0.55f, 0, Grunt(kRate, 320, 180, 0.25f, 0.2f, 700, 1200, 900)); break;
    }
    Room(t, 0.2f, 0.5f, 0.3f);
    Finish(t, -3.0f);
    return t;
}

Track EnemyHit(int variant) {
    Track t(0.6f, false, 1);
    Rng rng(50 + static_cast<std::uint64_t>(variant));
    const float k[] = {1.0f, 0.8f, 1.25f};
    float kk = k[variant - 1];
    float wobble = variant == 3 ? 1.0f : 0.0f;
    auto osc = std::make_shared<Osc>();
    t.Voice(0.0f, 0.35f, 0.8f, 0, [=](float s) {
        float f = (350.0f + 550.0f * std::exp(-s / 0.03f)) * kk;
        f *= 1.0f + wobble * 0.08f * std::sin(kTwoPi * 22.0f * s) * std::exp(-s / 0.15f);
        return osc->Triangle(f, kRate) * std::exp(-s / (wobble > 0 ? 0.14f : 0.09f));
    });
    t.Voice(0.0f, 0.15f, 0.6f, 0, Modal({{800 * kk, 0.03f, 0.6f}, {2100 * kk, 0.02f, 0.4f}}, kRate, rng, 1.2f));
    if (variant == 2) {
        t.Voice(0.01f, 0.2f, 0.35f, 0, NoiseBand(kRate, rng, [](float s) { return 1800.0f * std::exp(-s / 0.06f) + 200.0f; }, 1.5f,
                                              [](float s) { return std::exp(-s / 0.05f); }));
    }
    Room(t, 0.2f, 0.5f, 0.3f);
    Finish(t, -3.0f);
    return t;
}

Track PlayerHappy(int variant) {
    Track t(1.2f, false, 1);
    Rng rng(60 + static_cast<std::uint64_t>(variant));
    switch (variant) {
        case 0: {  // "yay": a bright vowel rising and opening
            struct State {
                Osc osc;
                Svf a, b;
            };
            auto s = std::make_shared<State>();
            t.Voice(0.0f, 0.6f, 0.9f, 0, [s](float x) {
                float rise = Smoothstep(x / 0.22f);
                float pitch = (330.0f + 190.0f * rise) * (1.0f + 0.02f * std::sin(kTwoPi * 6.0f * x) * rise);
                float v = s->osc.Saw(pitch, kRate);
                float y = s->a.Process(v, 700.0f - 150.0f * rise, 5.0f, kRate).band +
                          0.7f * s->b.Process(v, 1200.0f + 900.0f * rise, 7.0f, kRate).band;
                return y * AttackRelease(x, 0.03f, 0.38f, 0.07f);
            });
            Sparkles(t, rng, 0.15f, 0.5f, 5, 0.12f);
            break;
        }
        case 1: {  // "doo-dee": two rising blips
            const float n[] = {88, 93};
            for (int i = 0; i < 2; ++i) {
                auto osc = std::make_shared<Osc>();
                auto lp = std::make_shared<OnePole>();
                lp->SetLowPass(3500.0f, kRate);
                float f = MidiToHz(n[i]);
                t.Voice(0.11f * static_cast<float>(i), 0.3f, 0.6f, 0, [=](float x) {
                    float bend = 1.0f - 0.06f * std::exp(-x / 0.02f);
                    return lp->LowPass(osc->Square(f * bend, kRate)) * AttackRelease(x, 0.005f, 0.08f, 0.04f);
                });
            }
            t.Voice(0.22f, 0.6f, 0.25f, 0, Bell(MidiToHz(100), 0.2f, 2.0f, 1.0f));
            break;
        }
        case 2: {  // a quick major arpeggio on a mallet
            const float n[] = {84, 88, 91, 96};
            for (int i = 0; i < 4; ++i) t.Voice(0.06f * static_cast<float>(i), 0.7f, 0.6f, 0, Marimba(MidiToHz(n[i]), kRate, rng));
            break;
        }
        default: {  // "whee": a whistle sliding up
            t.Voice(0.0f, 0.5f, 0.7f, 0, Glide(kRate, [](float x) {
                        return (500.0f + 1000.0f * Smoothstep(x / 0.35f)) * (1.0f + 0.03f * std::sin(kTwoPi * 7.0f * x));
                    }, [](float x) { return AttackRelease(x, 0.03f, 0.36f, 0.05f); }));
            Sparkles(t, rng, 0.25f, 0.6f, 4, 0.15f);
            break;
        }
    }
    Room(t, 0.35f, 0.4f, 0.5f);
    Finish(t, -4.0f);
    return t;
}

}  // namespace

std::vector<Recipe> EffectRecipes() {
    std::vector<Recipe> r = {
        {"merge", Merge},           {"release", Release},       {"fast_whoosh", FastWhoosh},
        {"phrase", Phrase},         {"win_0", Win0},            {"win_1", Win1},
        {"win_2", Win2},            {"break_box", BreakBox},    {"break_glass", BreakGlass},
        {"break_ice", BreakIce},
    };
    for (int i = 0; i <= 2; ++i) r.push_back({"trap_player_hit_" + std::to_string(i), [i] { return PlayerHit(i); }});
    for (int i = 1; i <= 3; ++i) r.push_back({"other_enemy_hit_" + std::to_string(i), [i] { return EnemyHit(i); }});
    for (int i = 0; i <= 3; ++i) r.push_back({"player_happy_" + std::to_string(i), [i] { return PlayerHappy(i); }});
    return r;
}

}  // namespace soundgen

// Short effects for the game's events: the merge pop, the release flick, the whoosh, the goal ding,
// the win jingles and the three obstacle breaks.

#include <cmath>
#include <memory>

#include "Catalog.h"
#include "Instruments.h"
#include "Kit.h"

namespace soundgen {
namespace {

// A rising sine bubble: the ring of an air pocket as it bursts at the surface. The pitch climbs by
// `rise` times its start within a few tens of milliseconds and settles there as it dies away.
VoiceFn Bubble(float f0, float rise, float decay) {
    // The pitch nears f0 * rise with a 35 ms time constant: 300 Hz with a rise of 2.6 is at about
    // 603 Hz after 35 ms and ends close to 780. The 2 ms ramp lets the sine fade in instead of
    // jumping to full level.
    return Glide(
        kRate, [=](float t) { return f0 * (1.0f + (rise - 1.0f) * (1.0f - std::exp(-t / 0.035f))); },
        [=](float t) { return std::min(1.0f, t / 0.002f) * std::exp(-t / decay); });
}

Track Merge() {
    Track t(0.7f, false, 1);
    Rng rng(11);
    t.Voice(0.0f, 0.3f, 1.0f, 0, Bubble(300.0f, 2.6f, 0.045f));
    // A smaller, higher bubble answers the first one 45 ms later, while the glide below falls from
    // 155 towards 95 Hz to give the pop some weight.
    t.Voice(0.045f, 0.2f, 0.45f, 0, Bubble(560.0f, 2.2f, 0.03f));
    t.Voice(0.0f, 0.15f, 0.55f, 0,
            Glide(
                kRate, [](float s) { return 95.0f + 60.0f * std::exp(-s / 0.02f); },
                [](float s) { return std::min(1.0f, s / 0.003f) * std::exp(-s / 0.04f); }));
    t.Voice(0.0f, 0.1f, 0.25f, 0,
            NoiseBand(kRate, rng, Const(2800.0f), 0.9f, [](float s) { return std::exp(-s / 0.012f); }));
    // Room and Finish come after the last voice, here and in the other recipes that use both, so
    // they work on the whole mix.
    Room(t, 0.1f, 0.6f, 0.25f);
    // The merge is the reward of a throw: it is mastered hotter than the throw's other sounds.
    Finish(t, -0.5f);
    return t;
}

Track Release() {
    Track t(0.4f, false, 1);
    Rng rng(12);
    // The band's centre climbs from 600 Hz to about 3330 Hz at 0.12 s and then holds. Without that
    // cap the exponential would pass 21 kHz before the voice's 0.25 s are over.
    t.Voice(0.0f, 0.25f, 1.0f, 0,
            NoiseBand(
                kRate, rng, [](float s) { return 600.0f * std::exp(std::min(s, 0.12f) / 0.07f); }, 2.2f,
                [](float s) { return std::min(1.0f, s / 0.012f) * std::exp(-s / 0.05f); }));
    // The flick's tonal part drops from 528 towards 330 Hz with an 8 ms time constant.
    t.Voice(0.0f, 0.12f, 0.35f, 0,
            Glide(
                kRate, [](float s) { return 330.0f * (1.0f + 0.6f * std::exp(-s / 0.008f)); },
                [](float s) { return std::min(1.0f, s / 0.001f) * std::exp(-s / 0.022f); }));
    Room(t, 0.15f, 0.6f, 0.4f);
    Finish(t, -6.0f);
    return t;
}

Track FastWhoosh() {
    Track t(0.6f, false, 2);
    Rng rng(13);
    const float peak = 0.17f;
    // This swell starts at 0, reaches exactly 1 at `peak` and falls more slowly than it rose: at
    // twice the peak time x is 2 and the value is 4 * exp(-2), about 0.54.
    auto env = [peak](float s) {
        float x = s / peak;
        return x * x * std::exp(2.0f * (1.0f - x));
    };
    // Filters and noise sit behind shared pointers because the lambda's own captures are const and
    // its copies have to continue the same state. Each call moves them on by one sample, so the
    // voice can be played through only once, in order and at kRate.
    auto band = std::make_shared<Svf>();
    auto body = std::make_shared<Svf>();
    auto white = std::make_shared<Rng>(rng.Next());
    auto pink = std::make_shared<PinkNoise>();
    t.VoiceStereo(0.0f, 0.6f, 1.0f, [=](float s, float& l, float& r) {
        float e = env(s);
        float n = pink->Next(*white) * 2.0f + white->Bipolar() * 0.3f;
        // The swell drives both loudness and brightness: the centre goes from 350 Hz up to 3150 Hz
        // at the peak and back down. The low-passed body below keeps weight under the moving band.
        float v = band->Process(n, 350.0f + 2800.0f * e, 1.4f, kRate).band * e;
        v += body->Process(n, 300.0f, 0.7f, kRate).low * e * 1.2f;
        float gl, gr;
        // The sound crosses from -0.75 to +0.75 in 0.45 s, then stays on the right for the rest of
        // the voice.
        PanGains(-0.75f + 1.5f * std::min(1.0f, s / 0.45f), gl, gr);
        l = v * gl;
        r = v * gr;
    });
    Finish(t, -4.0f);
    return t;
}

// A soft jelly landing: a low, rounded thump that sags in pitch as the body squashes, with a short
// wet squelch on top. It is quiet by design; the game scales it further by the impact's speed.
Track Land() {
    Track t(0.35f, false, 1);
    Rng rng(15);
    t.Voice(0.0f, 0.22f, 1.0f, 0,
            Glide(
                kRate, [](float s) { return 85.0f + 70.0f * std::exp(-s / 0.03f); },
                [](float s) { return std::min(1.0f, s / 0.004f) * std::exp(-s / 0.06f); }));
    // The centre falls in a straight line from 900 to 700 Hz over the voice's 0.08 s. It would
    // reach zero at 0.36 s, so a much longer voice needs another curve.
    t.Voice(0.004f, 0.08f, 0.3f, 0,
            NoiseBand(
                kRate, rng, [](float s) { return 900.0f - 2500.0f * s; }, 1.6f,
                [](float s) { return std::min(1.0f, s / 0.003f) * std::exp(-s / 0.018f); }));
    t.Voice(0.012f, 0.1f, 0.18f, 0, Bubble(240.0f, 1.6f, 0.025f));
    Room(t, 0.1f, 0.7f, 0.15f);
    Finish(t, -6.0f);
    return t;
}

// A marimba note and a quieter bell an octave above it start together, over an 80 ms thump that
// drops from 230 towards 120 Hz and gives the strike its body.
Track Phrase() {
    Track t(1.3f, false, 1);
    Rng rng(14);
    t.Voice(0.0f, 1.0f, 0.8f, 0, Marimba(MidiToHz(84), kRate, rng));
    t.Voice(0.0f, 1.0f, 0.35f, 0, Bell(MidiToHz(96), 0.25f, 2.0f, 1.0f));
    t.Voice(0.0f, 0.08f, 0.4f, 0,
            Glide(
                kRate, [](float s) { return 120.0f + 110.0f * std::exp(-s / 0.01f); },
                [](float s) { return std::exp(-s / 0.025f); }));
    Room(t, 0.4f, 0.4f, 0.8f);
    Finish(t, -4.0f);
    return t;
}

Track Win0() {
    Track t(3.2f, false, 2);
    Rng rng(20);
    const float notes[] = {72, 76, 79, 84};
    // The four notes start at 0, 0.09, 0.18 and 0.27 s and move from left to right, each doubled
    // by a bell an octave higher.
    for (int i = 0; i < 4; ++i) {
        float at = 0.09f * static_cast<float>(i);
        float pan = -0.4f + 0.27f * static_cast<float>(i);
        t.Voice(at, 1.0f, 0.6f, pan, Marimba(MidiToHz(notes[i]), kRate, rng));
        t.Voice(at, 1.0f, 0.3f, pan, Bell(MidiToHz(notes[i] + 12), 0.4f, 2.0f, 1.5f));
    }
    // The held chord enters after the last run note. Pan follows pitch, from -0.5 for note 72 to
    // +0.5 for note 88, so low notes sit on the left.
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
    // Three pickup notes stand 0.12 s apart, which puts the next beat at 0.36 s, where the held
    // chord enters. Each brass note holds until 0.09 s, so it is already fading when the next one
    // starts. A change of the step has to move the 0.36 s starts as well.
    for (int i = 0; i < 3; ++i) {
        float at = 0.12f * static_cast<float>(i);
        t.Voice(at, 0.3f, 0.5f, -0.2f, Brass(MidiToHz(lead[i]), kRate, 0.09f));
        t.Voice(at, 0.6f, 0.25f, 0.2f, Bell(MidiToHz(lead[i] + 12), 0.3f, 2.0f, 1.0f));
    }
    // The voice runs 1.2 s although the note holds for 0.65: the remaining 0.55 s let the release,
    // with its 0.15 s time constant, sink to about 3% before the cut.
    t.Voice(0.36f, 1.2f, 0.55f, 0.0f, Brass(MidiToHz(79), kRate, 0.65f));
    for (float n : {60.0f, 64.0f, 67.0f})
        t.Voice(0.36f, 1.2f, 0.3f, (n - 64.0f) / 8.0f, Brass(MidiToHz(n), kRate, 0.65f));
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
        // i % 5 picks the scale step and i / 5 the octave: i = 7 gives 4 + 12, so note 88, and the
        // last one, i = 10, gives note 96.
        float note = 72.0f + static_cast<float>(pent[i % 5] + 12 * (i / 5));
        float at = 0.045f * static_cast<float>(i);
        t.Voice(at, 0.8f, 0.35f, -0.7f + 0.14f * static_cast<float>(i), MusicBox(MidiToHz(note)));
    }
    // The run's last note starts at 0.45 s, so the chord follows it after a short gap.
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

// Scaling all frequencies together keeps their ratios, so a higher `scale` sounds like a smaller
// piece of the same wood. A `decayScale` below 1 makes it ring shorter. The table is built anew on
// each call, so callers do not affect one another.
std::vector<Mode> WoodModes(float scale, float decayScale) {
    std::vector<Mode> m = {{190, 0.09f, 0.8f},   {410, 0.06f, 0.7f},    {680, 0.05f, 0.6f},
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
    t.Voice(0.0f, 0.3f, 0.7f, 0.0f,
            Glide(
                kRate, [](float s) { return 70.0f + 40.0f * std::exp(-s / 0.02f); },
                [](float s) { return std::exp(-s / 0.07f); }));
    // The plank gives way in two more cracks before the pieces fall.
    t.Voice(0.028f, 0.3f, 0.55f, -0.3f, Modal(WoodModes(1.3f, 0.7f), kRate, rng, 1.6f));
    t.Voice(0.065f, 0.3f, 0.45f, 0.3f, Modal(WoodModes(1.15f, 0.8f), kRate, rng, 1.2f));
    // Splinters: a dense crackle of fibres tearing in the first few tens of milliseconds.
    for (int i = 0; i < 30; ++i) {
        float at = rng.Range(0.0f, 0.09f);
        float len = rng.Range(0.001f, 0.003f);
        // The voice lasts five time constants, at most 15 ms, so the burst is below 1% of its
        // level when it is cut off.
        t.Voice(at, len * 5.0f, 0.35f * rng.Range(0.3f, 1.0f), rng.Range(-0.5f, 0.5f),
                NoiseBand(kRate, rng, Const(rng.Range(1500.0f, 4500.0f)), 1.2f,
                          [len](float s) { return std::exp(-s / len); }));
    }
    // The falling pieces. The gap is added before each piece is placed, so the first lands between
    // 0.085 and 0.14 s and the last no later than 0.62 s. Gains shrink from 0.38 to about 0.07,
    // and scales of 1.6 and above make the pieces sound smaller than the plank.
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
    // All random choices are made here, once per fragment; playback depends on time alone and
    // draws nothing more.
    float f = rng.Range(lo, hi);
    float r1 = rng.Range(1.35f, 1.7f), r2 = rng.Range(2.1f, 2.8f);
    float d = rng.Range(decayLo, decayHi);
    float a2 = rng.Range(0.2f, 0.6f), a3 = rng.Range(0.1f, 0.4f);
    return [=](float s) {
        // The upper partials are also multiplied by the common decay below, so they die faster
        // than their own factors suggest: the time constants come to 0.375 * d and about 0.29 * d.
        // With d at 80 ms that is 30 and 23 ms.
        float v = std::sin(kTwoPi * f * s) + a2 * std::sin(kTwoPi * f * r1 * s) * std::exp(-s / (d * 0.6f)) +
                  a3 * std::sin(kTwoPi * f * r2 * s) * std::exp(-s / (d * 0.4f));
        return v * std::exp(-s / d) * std::min(1.0f, s / 0.0005f);
    };
}

Track BreakGlass() {
    Track t(1.8f, false, 2);
    Rng rng(31);
    t.Voice(0.0f, 0.1f, 0.8f, 0.0f,
            NoiseBand(kRate, rng, Const(5200.0f), 0.6f, [](float s) { return std::exp(-s / 0.012f); }));
    t.Voice(
        0.0f, 0.4f, 0.5f, 0.0f,
        Modal(
            {{2700, 0.09f, 0.5f}, {3900, 0.07f, 0.45f}, {5200, 0.06f, 0.4f}, {6800, 0.05f, 0.3f}, {8300, 0.04f, 0.25f}},
            kRate, rng, 1.0f));
    for (int i = 0; i < 80; ++i) {
        // Turns a uniform draw into an exponential spread, dense at first and thinning out: a draw
        // of 0.5 lands near 0.156 s. The factor 0.98 keeps the logarithm's argument at 0.02 or
        // more, so it never reaches zero.
        float at = 0.008f + std::min(1.3f, -std::log(1.0f - rng.Uniform() * 0.98f) * 0.22f);
        // Later fragments are quieter as well as rarer; at 0.45 s the level is down to about 0.15
        // before the random factor.
        float g = 0.42f * std::exp(-at / 0.45f) * rng.Range(0.3f, 1.0f);
        t.Voice(at, 0.25f, g, rng.Range(-0.9f, 0.9f), Tinkle(rng, 2400.0f, 7800.0f, 0.02f, 0.08f));
    }
    // A faint hiss swells over 50 ms and joins the separate fragments into one shower.
    t.Voice(0.02f, 0.8f, 0.12f, 0.0f, NoiseBand(kRate, rng, Const(6500.0f), 0.8f, [](float s) {
                return std::exp(-s / 0.25f) * std::min(1.0f, s / 0.05f);
            }));
    Room(t, 0.35f, 0.2f, 0.5f);
    Finish(t, -2.0f);
    return t;
}

Track BreakIce() {
    Track t(1.0f, false, 2);
    Rng rng(32);
    // The crack itself: a fast downward zip, which is how ice under stress sounds.
    t.Voice(0.0f, 0.12f, 0.55f, 0.0f,
            Glide(
                kRate, [](float s) { return 900.0f + 3400.0f * std::exp(-s / 0.012f); },
                [](float s) { return std::exp(-s / 0.03f); }));
    t.Voice(0.0f, 0.2f, 0.6f, 0.0f,
            Glide(
                kRate, [](float s) { return 110.0f + 60.0f * std::exp(-s / 0.015f); },
                [](float s) { return std::exp(-s / 0.05f); }));
    for (int i = 0; i < 140; ++i) {
        // The same exponential spread as for the glass but much tighter: a draw of 0.5 lands near
        // 0.06 s, so the crackle stays close to the crack.
        float at = std::min(0.5f, -std::log(1.0f - rng.Uniform() * 0.99f) * 0.09f);
        float centre = rng.Range(1200.0f, 5200.0f);
        float len = rng.Range(0.001f, 0.004f);
        float g = 0.55f * std::exp(-at / 0.18f) * rng.Range(0.3f, 1.0f);
        // Four time constants bring a grain to about 2% before its voice ends; the 0.3 ms ramp
        // softens its start.
        t.Voice(at, len * 4.0f, g, rng.Range(-0.8f, 0.8f), NoiseBand(kRate, rng, Const(centre), 1.5f, [len](float s) {
                    return std::min(1.0f, s / 0.0003f) * std::exp(-s / len);
                }));
    }
    // A few ringing chips are spread evenly up to 0.6 s, lower and longer than the glass ones, so
    // some sound on after the crackle has ended.
    for (int i = 0; i < 16; ++i) {
        float at = rng.Range(0.04f, 0.6f);
        t.Voice(at, 0.3f, 0.16f * std::exp(-at / 0.4f), rng.Range(-0.8f, 0.8f),
                Tinkle(rng, 1500.0f, 4800.0f, 0.04f, 0.11f));
    }
    Room(t, 0.3f, 0.3f, 0.45f);
    Finish(t, -2.0f);
    return t;
}

}  // namespace

// Pairs each effect's name with the function that builds it; no track is made here. The builders
// are local to this source, so a new effect can be reached from elsewhere only once it has an
// entry in this list.
std::vector<Recipe> EffectRecipes() {
    std::vector<Recipe> r = {
        {"merge", Merge},
        {"release", Release},
        {"fast_whoosh", FastWhoosh},
        {"land", Land},
        {"phrase", Phrase},
        {"win_0", Win0},
        {"win_1", Win1},
        {"win_2", Win2},
        {"break_box", BreakBox},
        {"break_glass", BreakGlass},
        {"break_ice", BreakIce},
    };
    return r;
}

}  // namespace soundgen

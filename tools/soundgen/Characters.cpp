// The characters' voices: hits on the player and on others, and little cheers.

#include <cmath>
#include <memory>

#include "Catalog.h"
#include "Instruments.h"
#include "Kit.h"

namespace soundgen {
namespace {

// A short vocal grunt: a saw glide through two formant band-passes.
VoiceFn Grunt(float rate, float fromHz, float toHz, float glide, float length, float f1, float f2, float f2To) {
    // Oscillator phase and filter memory must carry on from one sample to the next. They sit
    // behind a shared pointer because the lambda's own captures are const, and copies of the
    // lambda share them, so each voice needs its own Grunt call.
    struct State {
        Osc osc;
        Svf a, b;
    };
    auto s = std::make_shared<State>();
    return [=](float t) {
        // Pitch and second formant move in a straight line, then stay put once t reaches glide,
        // which must not be zero. Gliding from 260 to 170 Hz over 0.2 s, the pitch at 0.1 s is 215
        // Hz.
        float x = std::min(1.0f, t / glide);
        float pitch = fromHz + (toHz - fromHz) * x;
        float v = s->osc.Saw(pitch, rate);
        float form2 = f2 + (f2To - f2) * x;
        float y = s->a.Process(v, f1, 4.0f, rate).band + 0.6f * s->b.Process(v, form2, 6.0f, rate).band;
        return y * AttackRelease(t, 0.015f, length, 0.05f);
    };
}

// Layers a falling thump, a short burst of noise and a grunt that starts 0.02 s later, so the blow
// is heard first. The variant must be 0 to 2, because it indexes k before the switch is reached.
Track PlayerHit(int variant) {
    Track t(0.6f, false, 1);
    // A fixed seed for each variant keeps its noise the same on every run.
    Rng rng(40 + static_cast<std::uint64_t>(variant));
    const float k[] = {1.0f, 0.85f, 1.15f};
    float kk = k[variant];
    t.Voice(0.0f, 0.4f, 1.0f, 0,
            Glide(
                kRate, [kk](float s) { return (55.0f + 100.0f * std::exp(-s / 0.04f)) * kk; },
                [](float s) { return std::exp(-s / 0.12f); }));
    t.Voice(0.0f, 0.08f, 0.5f, 0,
            NoiseBand(kRate, rng, Const(1200.0f * kk), 0.8f, [](float s) { return std::exp(-s / 0.015f); }));
    switch (variant) {
        case 0:
            t.Voice(0.02f, 0.3f, 0.55f, 0, Grunt(kRate, 260, 170, 0.2f, 0.17f, 500, 900, 800));
            break;
        case 1:
            t.Voice(0.02f, 0.3f, 0.55f, 0, Grunt(kRate, 220, 150, 0.22f, 0.19f, 650, 1100, 1000));
            break;
        default:
            t.Voice(0.02f, 0.35f, 0.55f, 0, Grunt(kRate, 320, 180, 0.25f, 0.2f, 700, 1200, 900));
            break;
    }
    Room(t, 0.2f, 0.5f, 0.3f);
    Finish(t, -3.0f);
    return t;
}

Track EnemyHit(int variant) {
    Track t(0.6f, false, 1);
    Rng rng(50 + static_cast<std::uint64_t>(variant));
    const float k[] = {1.0f, 0.8f, 1.25f};
    // Variants count from 1 here, unlike the player's hits, so only 1 to 3 are valid.
    float kk = k[variant - 1];
    // Acts as a switch: variant 3 gets a 22 Hz wobble that dies away and a slower decay, 0.14
    // instead of 0.09, which leaves time to hear it.
    float wobble = variant == 3 ? 1.0f : 0.0f;
    auto osc = std::make_shared<Osc>();
    t.Voice(0.0f, 0.35f, 0.8f, 0, [=](float s) {
        float f = (350.0f + 550.0f * std::exp(-s / 0.03f)) * kk;
        f *= 1.0f + wobble * 0.08f * std::sin(kTwoPi * 22.0f * s) * std::exp(-s / 0.15f);
        return osc->Triangle(f, kRate) * std::exp(-s / (wobble > 0 ? 0.14f : 0.09f));
    });
    t.Voice(0.0f, 0.15f, 0.6f, 0, Modal({{800 * kk, 0.03f, 0.6f}, {2100 * kk, 0.02f, 0.4f}}, kRate, rng, 1.2f));
    // Only variant 2 adds this noise, whose centre drops from 2000 Hz toward 200 Hz.
    if (variant == 2) {
        t.Voice(0.01f, 0.2f, 0.35f, 0,
                NoiseBand(
                    kRate, rng, [](float s) { return 1800.0f * std::exp(-s / 0.06f) + 200.0f; }, 1.5f,
                    [](float s) { return std::exp(-s / 0.05f); }));
    }
    Room(t, 0.2f, 0.5f, 0.3f);
    Finish(t, -3.0f);
    return t;
}

// Four unrelated cheers share one track length, room and finish. Variant 3 is the one that lands
// in the default case.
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
                // Climbs from 330 to 520 Hz in 0.22 s. The vibrato is multiplied by rise too, so
                // it fades in as the pitch arrives.
                float pitch = (330.0f + 190.0f * rise) * (1.0f + 0.02f * std::sin(kTwoPi * 6.0f * x) * rise);
                float v = s->osc.Saw(pitch, kRate);
                // The two formants move apart, from 700 and 1200 Hz to 550 and 2100 Hz, which
                // changes the vowel during the rise.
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
                // Each blip has its own oscillator and filter, so the second does not start from
                // state the first left behind.
                auto osc = std::make_shared<Osc>();
                auto lp = std::make_shared<OnePole>();
                lp->SetLowPass(3500.0f, kRate);
                float f = MidiToHz(n[i]);
                t.Voice(0.11f * static_cast<float>(i), 0.3f, 0.6f, 0, [=](float x) {
                    // Starts 6% flat and slides up to the note within a few hundredths of a
                    // second.
                    float bend = 1.0f - 0.06f * std::exp(-x / 0.02f);
                    return lp->LowPass(osc->Square(f * bend, kRate)) * AttackRelease(x, 0.005f, 0.08f, 0.04f);
                });
            }
            // Comes in at 0.22 s, where a third blip would fall at this spacing.
            t.Voice(0.22f, 0.6f, 0.25f, 0, Bell(MidiToHz(100), 0.2f, 2.0f, 1.0f));
            break;
        }
        case 2: {  // a quick major arpeggio on a mallet
            // MIDI notes C, E, G and C. They start 0.06 s apart but last 0.7 s, so they ring
            // together as a chord.
            const float n[] = {84, 88, 91, 96};
            for (int i = 0; i < 4; ++i)
                t.Voice(0.06f * static_cast<float>(i), 0.7f, 0.6f, 0, Marimba(MidiToHz(n[i]), kRate, rng));
            break;
        }
        default: {  // "whee": a whistle sliding up
            t.Voice(0.0f, 0.5f, 0.7f, 0,
                    Glide(
                        kRate,
                        [](float x) {
                            return (500.0f + 1000.0f * Smoothstep(x / 0.35f)) *
                                   (1.0f + 0.03f * std::sin(kTwoPi * 7.0f * x));
                        },
                        [](float x) { return AttackRelease(x, 0.03f, 0.36f, 0.05f); }));
            Sparkles(t, rng, 0.25f, 0.6f, 4, 0.15f);
            break;
        }
    }
    Room(t, 0.35f, 0.4f, 0.5f);
    Finish(t, -4.0f);
    return t;
}

}  // namespace

std::vector<Recipe> CharacterRecipes() {
    std::vector<Recipe> r;
    // The ranges here must match how each function indexes its variants: hits on the player from
    // 0, hits on others from 1. Capturing i by value lets each recipe keep its own number after
    // the loop ends.
    for (int i = 0; i <= 2; ++i) r.push_back({"trap_player_hit_" + std::to_string(i), [i] { return PlayerHit(i); }});
    for (int i = 1; i <= 3; ++i) r.push_back({"other_enemy_hit_" + std::to_string(i), [i] { return EnemyHit(i); }});
    for (int i = 0; i <= 3; ++i) r.push_back({"player_happy_" + std::to_string(i), [i] { return PlayerHappy(i); }});
    return r;
}

}  // namespace soundgen

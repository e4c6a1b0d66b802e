// The background tunes: two for the levels and a calmer one for the menu. Each is a whole number of bars long and rendered as a loop: notes that
// ring over the end and the reverb's tail continue at the start, so the track repeats seamlessly.

#include <cmath>
#include <memory>

#include "Catalog.h"
#include "Instruments.h"

namespace soundgen {
namespace {

constexpr float kRate = 44100.0f;

struct Note {
    float beat;    // from the start of its bar
    float length;  // in beats
    int midi;
};

struct BarNotes {
    std::vector<Note> notes;
};

// The song's clock: places things by bar and beat.
struct Grid {
    float bpm;
    int beatsPerBar;
    int bars;
    float Beat() const { return 60.0f / bpm; }
    float At(int bar, float beat) const { return (static_cast<float>(bar * beatsPerBar) + beat) * Beat(); }
    float Seconds() const { return At(bars, 0.0f); }
};

// Reverb send processed as a loop, then mixed over the dry tracks.
void AddReverb(Track& mix, const Track& send, float size, float damping, float wet) {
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

// A tempo-synced echo on a send: left and right taps at different beat fractions.
void AddEcho(Track& mix, const Track& send, float delayL, float delayR, float feedback, float wet) {
    Track bus = send;
    struct Lines {
        std::vector<float> l, r;
        std::size_t i = 0;
    };
    auto d = std::make_shared<Lines>();
    d->l.assign(static_cast<std::size_t>(delayL * kRate), 0.0f);
    d->r.assign(static_cast<std::size_t>(delayR * kRate), 0.0f);
    auto lpL = std::make_shared<OnePole>(), lpR = std::make_shared<OnePole>();
    lpL->SetLowPass(3000.0f, kRate);
    lpR->SetLowPass(3000.0f, kRate);
    std::size_t il = 0, ir = 0;
    bus.Process([=](float& l, float& r) mutable {
        float ol = d->l[il], orr = d->r[ir];
        d->l[il] = lpL->LowPass(l + orr * feedback);
        d->r[ir] = lpR->LowPass(r + ol * feedback);
        if (++il == d->l.size()) il = 0;
        if (++ir == d->r.size()) ir = 0;
        l = ol;
        r = orr;
    });
    mix.Mix(bus, wet);
}

void Master(Track& mix) {
    mix.Normalize(0.0f);
    // A gentle soft knee so the odd coincident peak rounds off instead of setting the level.
    mix.Process([](float& l, float& r) {
        l = std::tanh(l * 1.2f) / std::tanh(1.2f);
        r = std::tanh(r * 1.2f) / std::tanh(1.2f);
    });
    mix.Normalize(-1.5f);
}

// A bright, friendly tune in C: plucked melody over a marimba arpeggio, warm bass, pad and a light
// kit. Four bars of groove, then the tune twice with a lift at the end that leads back to the top.
Track Music0() {
    const Grid g{96.0f, 4, 16};
    Rng rng(100);
    const std::vector<int> chord[] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {55, 59, 64}};
    const int bass[] = {36, 45, 41, 43, 40};
    enum { C, Am, F, G, Em };
    const int bars[16] = {C, Am, F, G, C, Am, F, G, F, G, Em, Am, F, G, C, G};
    const std::vector<Note> melody[16] = {
        {},
        {},
        {},
        {},
        {{0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 76}, {2, 1, 74}, {3, 1, 72}},
        {{0, 1.5f, 76}, {1.5f, 0.5f, 81}, {2, 1, 79}, {3, 1, 76}},
        {{0, 1, 77}, {1, 1, 81}, {2, 1.5f, 84}, {3.5f, 0.5f, 81}},
        {{0, 2, 79}, {2, 1, 74}, {3, 1, 71}},
        {{0, 1.5f, 81}, {1.5f, 0.5f, 79}, {2, 1, 77}, {3, 1, 81}},
        {{0, 1.5f, 79}, {1.5f, 0.5f, 77}, {2, 2, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1.5f, 83}, {3.5f, 0.5f, 79}},
        {{0, 2, 81}, {2, 1, 76}, {3, 1, 72}},
        {{0, 1, 77}, {1, 0.5f, 81}, {1.5f, 1.5f, 84}, {3, 1, 81}},
        {{0, 1, 83}, {1, 1, 79}, {2, 1, 86}, {3, 1, 83}},
        {{0, 2, 84}, {2, 1, 79}, {3, 1, 76}},
        {{0, 1, 74}, {1, 0.5f, 76}, {1.5f, 0.5f, 77}, {2, 2, 79}},
    };

    Track dry(g.Seconds(), true), send(g.Seconds(), true), echo(g.Seconds(), true);
    const float beat = g.Beat();
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < g.bars; ++bar) {
        const auto& ch = chord[bars[bar]];
        for (int n : ch)
            send.VoiceStereo(g.At(bar, 0), 4.0f * beat + 1.2f, 0.11f,
                             Pad(MidiToHz(static_cast<float>(n)), kRate, 4.0f * beat, 0.35f, 0.45f, 1400.0f));
        int root = bass[bars[bar]];
        const std::pair<float, int> bassLine[] = {{0.0f, root}, {1.5f, root}, {2.0f, root + 7}, {3.0f, root + 12}};
        const float bassLen[] = {1.2f, 0.4f, 0.9f, 0.7f};
        for (int i = 0; i < 4; ++i) {
            dry.Voice(g.At(bar, bassLine[i].first), bassLen[i] * beat + 0.3f, 0.42f, 0.0f,
                      Bass(MidiToHz(static_cast<float>(bassLine[i].second)), bassLen[i] * beat));
        }
        for (int i = 0; i < 8; ++i) {
            int idx = arp[i];
            int note = idx < 3 ? ch[static_cast<std::size_t>(idx)] + 12 : ch[0] + 24;
            float pan = (i % 2 == 0) ? -0.35f : 0.35f;
            float vel = (i % 2 == 0) ? 0.16f : 0.12f;
            send.Voice(g.At(bar, 0.5f * static_cast<float>(i)), 0.9f, vel, pan,
                       Marimba(MidiToHz(static_cast<float>(note)), kRate, rng));
        }
        for (const Note& n : melody[bar]) {
            float at = g.At(bar, n.beat);
            float f = MidiToHz(static_cast<float>(n.midi));
            send.Voice(at, n.length * beat + 1.0f, 0.36f, 0.1f, Pluck(f, kRate, 0.55f, 0.9f, rng));
            echo.Voice(at, n.length * beat + 1.0f, 0.08f, -0.1f, Bell(f * 2.0f, 0.35f, 2.0f, 0.8f));
        }
        // Kit: the first four bars keep it to the downbeat, then the full groove.
        bool full = bar >= 4;
        dry.Voice(g.At(bar, 0), 0.4f, 0.55f, 0, Kick(kRate, 0.6f));
        if (full) dry.Voice(g.At(bar, 2), 0.4f, 0.5f, 0, Kick(kRate, 0.6f));
        if (full && bar % 4 == 3) dry.Voice(g.At(bar, 2.5f), 0.4f, 0.35f, 0, Kick(kRate, 0.5f));
        for (float b : {1.0f, 3.0f}) send.Voice(g.At(bar, b), 0.3f, full ? 0.22f : 0.12f, 0.15f, Snap(kRate, rng));
        for (int i = 0; i < 8; ++i) {
            float vel = (i % 2 == 1) ? 0.16f : 0.09f;
            dry.Voice(g.At(bar, 0.5f * static_cast<float>(i)), 0.2f, vel, 0.45f, Shaker(kRate, rng));
        }
    }
    Track mix = dry;
    AddEcho(mix, echo, beat * 0.75f, beat * 1.5f, 0.35f, 1.0f);
    mix.Mix(echo);
    AddReverb(mix, send, 0.55f, 0.45f, 0.9f);
    Master(mix);
    return mix;
}

// A gentle waltz in G: music box tune, pizzicato bass and soft chord plucks, a flute answering in
// the middle, all in a roomy reverb. The last bar sits on D so the loop falls back onto G.
Track Music1() {
    const Grid g{120.0f, 3, 24};
    Rng rng(200);
    const std::vector<int> chord[] = {{55, 59, 62}, {55, 60, 64}, {54, 57, 62},
                                      {55, 59, 64}, {57, 60, 64}, {54, 59, 62}};
    const int bass[] = {43, 48, 50, 40, 45, 47};
    enum { G, C, D, Em, Am, Bm };
    const int bars[24] = {G, C, G, D, G, C, D, G, Em, C, G, D, Em, C, Am, D, C, D, Bm, Em, C, D, G, D};
    const std::vector<Note> box[24] = {
        {{0, 1, 74}, {1, 1, 79}, {2, 1, 83}},
        {{0, 2, 84}, {2, 1, 83}},
        {{0, 1, 81}, {1, 1, 79}, {2, 1, 74}},
        {{0, 2, 78}, {2, 1, 81}},
        {{0, 1, 83}, {1, 1, 81}, {2, 1, 79}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}},
        {{0, 1.5f, 81}, {1.5f, 0.5f, 78}, {2, 1, 74}},
        {{0, 3, 79}},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}},
        {{0, 2, 86}, {2, 1, 81}},
        {{0, 1, 83}, {1, 1, 78}, {2, 1, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 83}},
        {{0, 1, 84}, {1, 1, 83}, {2, 1, 81}},
        {{0, 1, 81}, {1, 0.5f, 83}, {1.5f, 0.5f, 81}, {2, 1, 78}},
        {{0, 1.5f, 79}, {1.5f, 0.5f, 83}, {2, 1, 86}},
        {{0, 1, 81}, {1, 1, 78}, {2, 1, 74}},
    };
    const std::vector<Note> flute[24] = {
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {{0, 2, 71}, {2, 1, 76}},
        {{0, 2, 79}, {2, 1, 76}},
        {{0, 1, 74}, {1, 1, 71}, {2, 1, 74}},
        {{0, 3, 69}},
        {{0, 1, 67}, {1, 1, 71}, {2, 1, 76}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 76}},
        {{0, 2, 72}, {2, 1, 76}},
        {{0, 2, 74}, {2, 1, 78}},
    };

    Track dry(g.Seconds(), true), send(g.Seconds(), true);
    const float beat = g.Beat();
    for (int bar = 0; bar < g.bars; ++bar) {
        const auto& ch = chord[bars[bar]];
        for (int n : ch)
            send.VoiceStereo(g.At(bar, 0), 3.0f * beat + 1.5f, 0.08f,
                             Pad(MidiToHz(static_cast<float>(n)), kRate, 3.0f * beat, 0.5f, 0.6f, 1100.0f));
        int root = bass[bars[bar]];
        dry.Voice(g.At(bar, 0), 1.6f, 0.55f, 0, Pluck(MidiToHz(static_cast<float>(root)), kRate, 0.25f, 0.45f, rng));
        send.Voice(g.At(bar, 0), 1.0f, 0.12f, 0,
                   Pluck(MidiToHz(static_cast<float>(root + 12)), kRate, 0.3f, 0.35f, rng));
        for (float b : {1.0f, 2.0f}) {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                float pan = -0.3f + 0.3f * static_cast<float>(i);
                send.Voice(g.At(bar, b) + 0.008f * static_cast<float>(i), 0.8f, 0.09f, pan,
                           Pluck(MidiToHz(static_cast<float>(ch[i])), kRate, 0.45f, 0.3f, rng));
            }
            dry.Voice(g.At(bar, b), 0.2f, 0.07f, 0.4f, Shaker(kRate, rng));
        }
        for (const Note& n : box[bar]) {
            float f = MidiToHz(static_cast<float>(n.midi));
            send.Voice(g.At(bar, n.beat), 2.5f, 0.34f, 0.15f, MusicBox(f));
            send.Voice(g.At(bar, n.beat), 1.5f, 0.07f, -0.2f, Bell(f * 2.0f, 0.4f, 2.0f, 0.6f));
        }
        for (const Note& n : flute[bar]) {
            float len = n.length * beat;
            send.Voice(g.At(bar, n.beat), len + 0.5f, 0.3f, -0.2f,
                       Flute(MidiToHz(static_cast<float>(n.midi)), kRate, len * 0.92f, rng));
        }
    }
    Track mix = dry;
    AddReverb(mix, send, 0.75f, 0.4f, 1.3f);
    Master(mix);
    return mix;
}

// The menu's tune: slower and quieter than the levels', a music box over a soft pad and a
// plucked bass in F, with only a shaker for a beat. Twelve bars: the four-chord round three
// times, the melody in the middle four, so the loop opens and closes on the bare accompaniment.
Track MusicMenu() {
    const Grid g{84.0f, 4, 12};
    Rng rng(300);
    const std::vector<int> chord[] = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
    const int bass[] = {41, 38, 46, 36};
    const std::vector<Note> tune[4] = {
        {{0, 1, 72}, {1, 1, 77}, {2, 1.5f, 76}, {3.5f, 0.5f, 74}},
        {{0, 2, 72}, {2, 1, 69}, {3, 1, 74}},
        {{0, 1, 74}, {1, 1, 77}, {2, 1, 82}, {3, 1, 81}},
        {{0, 3, 79}, {3, 1, 76}},
    };
    Track dry(g.Seconds(), true), send(g.Seconds(), true);
    const float beat = g.Beat();
    for (int bar = 0; bar < g.bars; ++bar) {
        const int c = bar % 4;
        for (int n : chord[c])
            send.VoiceStereo(g.At(bar, 0), 4.0f * beat + 1.5f, 0.09f,
                             Pad(MidiToHz(static_cast<float>(n)), kRate, 4.0f * beat, 0.6f, 0.7f, 1000.0f));
        dry.Voice(g.At(bar, 0), 2.0f, 0.5f, 0, Pluck(MidiToHz(static_cast<float>(bass[c])), kRate, 0.25f, 0.5f, rng));
        dry.Voice(g.At(bar, 2.5f), 1.2f, 0.3f, 0,
                  Pluck(MidiToHz(static_cast<float>(bass[c] + 7)), kRate, 0.25f, 0.4f, rng));
        for (int i = 0; i < 4; ++i) {
            const int note = chord[c][static_cast<std::size_t>(i % 3)] + 12;
            send.Voice(g.At(bar, static_cast<float>(i) + 0.5f), 1.2f, 0.08f, i % 2 ? 0.3f : -0.3f,
                       MusicBox(MidiToHz(static_cast<float>(note))));
        }
        if (bar >= 4 && bar < 8) {
            for (const Note& n : tune[c]) {
                const float f = MidiToHz(static_cast<float>(n.midi));
                send.Voice(g.At(bar, n.beat), 2.5f, 0.3f, 0.1f, MusicBox(f));
                send.Voice(g.At(bar, n.beat), 1.5f, 0.06f, -0.2f, Bell(f * 2.0f, 0.4f, 2.0f, 0.6f));
            }
        }
        for (int i = 0; i < 4; ++i)
            dry.Voice(g.At(bar, static_cast<float>(i) + 0.5f), 0.2f, 0.05f, 0.4f, Shaker(kRate, rng));
    }
    Track mix = dry;
    AddReverb(mix, send, 0.8f, 0.45f, 1.4f);
    Master(mix);
    return mix;
}

}  // namespace

std::vector<Recipe> MusicRecipes() { return {{"music_0", Music0}, {"music_1", Music1}, {"music_menu", MusicMenu}}; }

}  // namespace soundgen

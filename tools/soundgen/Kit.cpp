/*
 * These helpers act on a whole Track in place: one lays reverb over the existing samples, one
 * chains the closing edits of a one-shot, and one adds bell notes that get quieter towards the end
 * of their span.
 */
#include "Kit.h"

#include <cmath>
#include <memory>

#include "Instruments.h"

namespace soundgen {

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
    // Trimming comes first because it moves the end that the fade-out works on, and the peak is
    // set last because fading can lower it.
    t.TrimTail(-66.0f, 0.05f);
    t.FadeEdges(0.0005f, 0.02f);
    t.Normalize(peakDb);
}

void Sparkles(Track& t, Rng& rng, float from, float to, int count, float gain) {
    const int pent[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < count; ++i) {
        float at = rng.Range(from, to);
        float note = 91.0f + static_cast<float>(pent[rng.Int(5)] + 12 * rng.Int(2));
        float fade = std::exp(-(at - from) / (to - from + 0.01f));
        t.Voice(at, 0.8f, gain * rng.Range(0.4f, 1.0f) * fade, rng.Range(-0.8f, 0.8f),
                Bell(MidiToHz(note), 0.2f, 2.0f, 0.5f));
    }
}

}  // namespace soundgen

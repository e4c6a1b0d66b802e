/*
 * Holds sound as two equally long float buffers and does the mixing, effects and level work on
 * them. Voices are rendered sample by sample and summed in through Add, the one place that decides
 * whether a frame beyond the buffer wraps or is dropped. Effects, noise, fades and gain then
 * rewrite the buffers directly. Both sides are kept even for a mono track; the channel count
 * matters only when the peak is measured and when samples are interleaved for output.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace soundgen {

Track::Track(float seconds, bool looped, int channels, int rate)
    : _rate(rate),
      _channels(channels),
      _looped(looped),
      _l(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f),
      _r(_l.size(), 0.0f) {}

void Track::Add(long long frame, float l, float r) {
    long long n = static_cast<long long>(_l.size());
    if (n == 0) return;
    if (_looped) {
        // The remainder keeps the sign of the frame, so a negative one needs n added: with n =
        // 100, frame 250 lands on 50 and frame -1 on 99.
        frame %= n;
        if (frame < 0) frame += n;
    } else if (frame < 0 || frame >= n) {
        return;
    }
    _l[static_cast<std::size_t>(frame)] += l;
    _r[static_cast<std::size_t>(frame)] += r;
}

void Track::AddMono(long long frame, float v, float pan) {
    float gl, gr;
    PanGains(pan, gl, gr);
    Add(frame, v * gl, v * gr);
}

namespace {
// A voice cut off while still sounding would click; the last few milliseconds fade to nothing.
float EndFade(long long i, long long count, int rate) {
    // The fade lasts 5 ms (220 frames at 44100 Hz) or a quarter of a shorter voice. Below four
    // frames it is zero, and the early return then keeps the division from being reached.
    long long fade = std::min<long long>(rate / 200, count / 4);
    long long left = count - 1 - i;
    if (left >= fade) return 1.0f;
    float x = static_cast<float>(left) / static_cast<float>(fade);
    return 0.5f - 0.5f * std::cos(x * 3.14159265f);
}
}  // namespace

void Track::Voice(float start, float length, float gain, float pan, const std::function<float(float)>& fn) {
    float gl, gr;
    PanGains(pan, gl, gr);
    long long first = std::llround(start * static_cast<float>(_rate));
    long long count = std::llround(length * static_cast<float>(_rate));
    // The callback gets each frame once and in rising order, which voices with their own
    // oscillator or filter state depend on. It keeps running past the end of a one-shot, where Add
    // drops the result.
    for (long long i = 0; i < count; ++i) {
        float v = fn(static_cast<float>(i) / static_cast<float>(_rate)) * gain * EndFade(i, count, _rate);
        Add(first + i, v * gl, v * gr);
    }
}

void Track::VoiceStereo(float start, float length, float gain, const std::function<void(float, float&, float&)>& fn) {
    long long first = std::llround(start * static_cast<float>(_rate));
    long long count = std::llround(length * static_cast<float>(_rate));
    for (long long i = 0; i < count; ++i) {
        float l = 0, r = 0;
        fn(static_cast<float>(i) / static_cast<float>(_rate), l, r);
        float g = gain * EndFade(i, count, _rate);
        Add(first + i, l * g, r * g);
    }
}

void Track::Process(const std::function<void(float&, float&)>& effect) {
    if (_looped) {
        for (std::size_t i = 0; i < _l.size(); ++i) {
            // The warm-up pass works on copies, so only the effect's internal state survives it
            // and the real pass still reads the unprocessed samples.
            float l = _l[i], r = _r[i];
            effect(l, r);
        }
    }
    for (std::size_t i = 0; i < _l.size(); ++i) effect(_l[i], _r[i]);
}

void Track::ProcessIndexed(const std::function<void(std::size_t, float&, float&)>& effect) {
    if (_looped) {
        for (std::size_t i = 0; i < _l.size(); ++i) {
            float l = _l[i], r = _r[i];
            effect(i, l, r);
        }
    }
    for (std::size_t i = 0; i < _l.size(); ++i) effect(i, _l[i], _r[i]);
}

void Track::AddNoise(std::uint64_t seed, float gain) {
    Rng rng(seed);
    for (std::size_t i = 0; i < _l.size(); ++i) {
        _l[i] += rng.Bipolar() * gain;
        _r[i] += rng.Bipolar() * gain;
    }
}

void Track::Mix(const Track& other, float gain) {
    std::size_t n = std::min(_l.size(), other._l.size());
    for (std::size_t i = 0; i < n; ++i) {
        _l[i] += other._l[i] * gain;
        _r[i] += other._r[i] * gain;
    }
}

void Track::Normalize(float peakDb) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < _l.size(); ++i) {
        if (_channels == 1) {
            // Mono is measured on the same average that Interleaved outputs, so sides that partly
            // cancel don't leave the result below the requested peak.
            peak = std::max(peak, std::fabs((_l[i] + _r[i]) * 0.5f));
        } else {
            peak = std::max({peak, std::fabs(_l[i]), std::fabs(_r[i])});
        }
    }
    if (peak < 1e-9f) return;
    float g = DbToGain(peakDb) / peak;
    for (std::size_t i = 0; i < _l.size(); ++i) {
        _l[i] *= g;
        _r[i] *= g;
    }
}

void Track::FadeEdges(float inSeconds, float outSeconds) {
    std::size_t n = _l.size();
    std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * static_cast<float>(_rate)));
    std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * static_cast<float>(_rate)));
    for (std::size_t i = 0; i < in; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(in);
        _l[i] *= g;
        _r[i] *= g;
    }
    // This runs backwards from the end: i = 0 silences the very last frame and the gain rises
    // inwards. If the track is shorter than both fades together, the gains multiply where they
    // overlap.
    for (std::size_t i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(out);
        _l[n - 1 - i] *= g;
        _r[n - 1 - i] *= g;
    }
}

void Track::TrimTail(float thresholdDb, float minSeconds) {
    float threshold = DbToGain(thresholdDb);
    std::size_t keep = static_cast<std::size_t>(minSeconds * static_cast<float>(_rate));
    std::size_t last = 0;
    for (std::size_t i = 0; i < _l.size(); ++i) {
        if (std::fabs(_l[i]) > threshold || std::fabs(_r[i]) > threshold) last = i;
    }
    // Keeps a further 20 ms (882 frames at 44100 Hz) after the last frame above the threshold, so
    // a quiet decay isn't cut right there. The outer minimum stops a short track from being
    // lengthened to the requested minimum.
    std::size_t n = std::min(_l.size(), std::max(keep, last + _rate / 50));
    _l.resize(n);
    _r.resize(n);
}

std::vector<float> Track::Interleaved() const {
    std::vector<float> out;
    out.reserve(_l.size() * static_cast<std::size_t>(_channels));
    for (std::size_t i = 0; i < _l.size(); ++i) {
        if (_channels == 1) {
            out.push_back((_l[i] + _r[i]) * 0.5f);
        } else {
            out.push_back(_l[i]);
            out.push_back(_r[i]);
        }
    }
    return out;
}

}  // namespace soundgen

/*
 * Measures mono signals and loads them from sound files through libsndfile. Times in seconds
 * become sample indices clamped to the signal, so a range that runs past either end is measured
 * over the part that exists, and an empty range has level zero. The searches for loud passages
 * step through 10 ms windows and judge each one by its RMS.
 */
#include "Signals.h"

#include <sndfile.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace jw::audio::test {

namespace {

std::size_t Index(const Signal& s, double t) {
    return static_cast<std::size_t>(std::clamp(t, 0.0, s.seconds()) * s.rate);
}

}  // namespace

float Signal::Rms(double from, double to) const {
    std::size_t a = Index(*this, from), b = Index(*this, to);
    if (b <= a) return 0.0f;
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

float Signal::ToneLevel(double hz, double from, double to) const {
    std::size_t a = Index(*this, from), b = Index(*this, to);
    if (b <= a) return 0.0f;
    double w = 2.0 * M_PI * hz / rate, coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = a; i < b; ++i) {
        double s0 = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Squared magnitude of the spectrum at `hz`, which rounding can push just below zero, hence
    // the clamp before the root. Scaling by 2/N turns it into an amplitude: a 0.5 sine over whole
    // cycles reads about 0.5.
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return static_cast<float>(2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(b - a));
}

std::optional<double> Signal::FirstLoud(float threshold) const {
    for (double t = 0; t + 0.01 <= seconds(); t += 0.01) {
        if (Rms(t, t + 0.01) > threshold) return t;
    }
    return std::nullopt;
}

std::optional<double> Signal::LastLoud(float threshold) const {
    // Walks back from the end and returns the end of the window, not its start. An empty signal
    // starts below zero and finds nothing.
    for (double t = seconds() - 0.01; t >= 0; t -= 0.01) {
        if (Rms(t, t + 0.01) > threshold) return t + 0.01;
    }
    return std::nullopt;
}

double Signal::LoudFraction(double from, double to, float threshold) const {
    int loud = 0, total = 0;
    for (double t = from; t + 0.01 <= to; t += 0.01, ++total) {
        if (Rms(t, t + 0.01) > threshold) ++loud;
    }
    return total ? static_cast<double>(loud) / total : 0.0;
}

Signal ReadSignal(const std::filesystem::path& path) {
    Signal out;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return out;
    }
    out.rate = info.samplerate;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> block(4096 * channels);
    // Counts are in frames, one sample per channel, so the block holds 4096 times the channel
    // count.
    for (sf_count_t got; (got = sf_readf_float(f, block.data(), 4096)) > 0;) {
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c) sum += block[static_cast<std::size_t>(i) * channels + c];
            out.samples.push_back(sum / static_cast<float>(channels));
        }
    }
    sf_close(f);
    return out;
}

}  // namespace jw::audio::test

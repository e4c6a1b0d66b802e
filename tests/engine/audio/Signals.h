#pragma once
// Test signals and the measurements the audio tests make on what came out: tones in, loudness,
// onset and pitch out.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace jw::audio::test {

// A sine clip whose length holds a whole number of cycles, so it loops without a click.
inline std::shared_ptr<AudioClip> Tone(double hz, double seconds, int rate = 44100, double amplitude = 0.5) {
    auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> s(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        s[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
    }
    return AudioClip::FromSamples("tone", rate, 1, std::move(s));
}

// Mono samples with their rate, and what can be measured on them.
struct Signal {
    int rate = 44100;
    std::vector<float> samples;

    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    float Rms(double from, double to) const;
    // Level of one frequency between two times (Goertzel), as an amplitude.
    float ToneLevel(double hz, double from, double to) const;
    // Times of the first and last 10 ms windows whose RMS exceeds `threshold`.
    std::optional<double> FirstLoud(float threshold) const;
    std::optional<double> LastLoud(float threshold) const;
    // Fraction of 10 ms windows between two times that are louder than `threshold`.
    double LoudFraction(double from, double to, float threshold) const;
};

// Reads any sound file and mixes it down to mono; fails the test (returns empty) when it cannot.
Signal ReadSignal(const std::filesystem::path& path);

}  // namespace jw::audio::test

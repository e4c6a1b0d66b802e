#pragma once
// A sound decoded into memory: 16-bit PCM, mono or stereo, at the file's own sample rate. Clips are
// shared read-only data (AssetRef<AudioClip> fields name them as "asset:audio/<name>").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace jw::audio {

class AudioClip {
public:
    static constexpr const char* kAssetKind = "audio";
    // Longer files are refused rather than decoded into hundreds of megabytes.
    static constexpr double kMaxSeconds = 600.0;

    // Decodes a WAV, OGG or FLAC file (anything libsndfile reads). More than two channels are mixed
    // down to mono. Throws AudioError naming the file when it is missing, unreadable or empty.
    // The browser build reads WAV only (web/AudioClipWav.cpp); its page decodes the rest first.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // A clip from samples already in memory (interleaved when stereo); for tests and generated tones.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return _name; }
    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }
    std::size_t frames() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    double length() const { return static_cast<double>(frames()) / _sampleRate; }
    const std::vector<std::int16_t>& samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

}  // namespace jw::audio

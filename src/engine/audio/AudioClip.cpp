/*
 * Decodes sound files through libsndfile into interleaved 16-bit samples and checks the result.
 * Load reads blocks of floats, converts or mixes them frame by frame, and passes the samples to
 * the constructor. FromSamples goes to the same constructor, so the channel, rate and whole-frame
 * rules hold for every clip however it was made. Faults are reported as AudioError.
 */
#include "engine/audio/AudioClip.h"

#ifndef __EMSCRIPTEN__  // the browser build reads WAV through SDL (web/AudioClipWav.cpp)
#include <sndfile.h>
#endif

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioError.h"

namespace jw::audio {

#ifndef __EMSCRIPTEN__
namespace {

// Clamps first, so samples beyond full scale flatten instead of wrapping round to the opposite
// sign. 0.5 becomes 16384 (16383.5 rounded away from zero), and -1 becomes -32767, which keeps the
// range symmetric.
std::int16_t ToPcm16(float v) {
    if (!(v == v)) return 0;  // NaN in a float file decodes as silence
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    SF_INFO info{};
    // The handle closes itself on every throw below.
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) throw AudioError(fmt::format("{}: no such sound file", path.string()));
        // There is no handle to ask after a failed open; a null one makes libsndfile report the
        // error of that open.
        throw AudioError(fmt::format("{}: not a readable sound file ({})", path.string(), sf_strerror(nullptr)));
    }
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000) {
        throw AudioError(fmt::format(
            "{}: unsupported format ({} channels at {} Hz; expected 1 or more channels at 1 kHz to 384 kHz)",
            path.string(), info.channels, info.samplerate));
    }
    // The limit counts frames, not samples, so it is the same length for any channel count: 600
    // seconds at 44100 Hz is 26460000 frames.
    const auto maxFrames = static_cast<std::size_t>(kMaxSeconds * info.samplerate);
    const int channels = info.channels;
    const int outChannels = channels <= 2 ? channels : 1;

    // Read in blocks until the end rather than trusting the header's frame count, which a damaged
    // or streamed file may get wrong.
    std::vector<std::int16_t> samples;
    // sf_readf_float counts in frames, so the block needs room for 4096 of them times the
    // channels: 24576 floats for a six-channel file.
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    std::size_t frames = 0;
    for (;;) {
        sf_count_t got = sf_readf_float(file.get(), block.data(), 4096);
        if (got <= 0) break;
        frames += static_cast<std::size_t>(got);
        if (frames > maxFrames) {
            throw AudioError(
                fmt::format("{}: longer than {} seconds; refusing to decode it", path.string(), kMaxSeconds));
        }
        for (sf_count_t i = 0; i < got; ++i) {
            const float* frame = &block[static_cast<std::size_t>(i) * static_cast<std::size_t>(channels)];
            if (outChannels == channels) {
                for (int c = 0; c < channels; ++c) samples.push_back(ToPcm16(frame[c]));
            } else {
                // Averaging rather than summing keeps the mix within the range of its inputs: six
                // channels with one at 0.6 and the rest silent give 0.1.
                float sum = 0;
                for (int c = 0; c < channels; ++c) sum += frame[c];
                samples.push_back(ToPcm16(sum / static_cast<float>(channels)));
            }
        }
    }
    // The loop ends the same way at the end of the file and on a decoding error, so the two are
    // told apart here, before a clip cut short could be returned.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        throw AudioError(fmt::format("{}: decoding failed ({})", path.string(), sf_strerror(file.get())));
    }
    if (frames == 0) throw AudioError(fmt::format("{}: holds no audio (0 frames)", path.string()));
    return std::make_shared<AudioClip>(path.stem().string(), info.samplerate, outChannels, std::move(samples));
}
#endif

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

// The messages use the members, since `name` has already been moved from. The channel check must
// precede the trim below, which divides by the channel count.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    if (_channels != 1 && _channels != 2)
        throw AudioError(fmt::format("clip '{}': {} channels; expected 1 or 2", _name, _channels));
    if (_sampleRate < 1000)
        throw AudioError(fmt::format("clip '{}': sample rate {} Hz; expected at least 1000", _name, _sampleRate));
    // Drops an incomplete last frame, so frames() times channels equals the sample count: 7 stereo
    // samples become 6.
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(_channels));
}

}  // namespace jw::audio

// The browser build's clip loader: WAV through SDL's reader. The page ships its sounds compressed
// and has the browser's own decoder turn them into WAV files before the game starts, so this is
// the only format the build has to read.
#ifdef __EMSCRIPTEN__

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"

namespace jw::audio {

// Reads the whole file, converts it to 16-bit samples at its own rate, and checks the length
// before making the clip. Failed checks and SDL errors become AudioError with the path in the
// message.
std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw AudioError(fmt::format("{}: no such sound file", path.string()));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes)) {
        throw AudioError(fmt::format("{}: not a readable WAV file ({})", path.string(), SDL_GetError()));
    }
    // Releases SDL's buffer on every way out from here on, including the throws below.
    struct Freer {
        Uint8* p;
        ~Freer() { SDL_FreeWAV(p); }
    } freer{buffer};
    if (wav.channels < 1 || wav.freq < 1000 || wav.freq > 384000) {
        throw AudioError(fmt::format(
            "{}: unsupported format ({} channels at {} Hz; expected 1 or more channels at 1 kHz to 384 kHz)",
            path.string(), wav.channels, wav.freq));
    }
    // Mono and stereo keep their channels; anything wider is mixed down to one, so 6 channels
    // become 1.
    const int outChannels = wav.channels <= 2 ? wav.channels : 1;
    SDL_AudioCVT cvt;
    // A negative result is an error, while 0 means the samples already have the wanted format, so
    // only negatives throw.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, static_cast<Uint8>(outChannels),
                          wav.freq) < 0) {
        throw AudioError(fmt::format("{}: cannot convert its samples ({})", path.string(), SDL_GetError()));
    }
    // SDL converts in place, so the buffer needs `len_mult` times the input size: 1000 bytes of
    // 8-bit mono grow to 2000.
    std::vector<Uint8> data(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(buffer, buffer + bytes, data.begin());
    cvt.buf = data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        throw AudioError(fmt::format("{}: decoding failed ({})", path.string(), SDL_GetError()));
    }
    // `len_cvt` holds the result size only after a conversion has run; otherwise the input size
    // stands.
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    std::vector<std::int16_t> samples(outBytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), data.data(), samples.size() * sizeof(std::int16_t));
    // A frame is one sample per channel: 176400 bytes of stereo are 88200 samples, or 44100
    // frames, which last 1 s at 44100 Hz.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(outChannels);
    if (frames == 0) throw AudioError(fmt::format("{}: holds no audio (0 frames)", path.string()));
    if (static_cast<double>(frames) > kMaxSeconds * wav.freq) {
        throw AudioError(fmt::format("{}: longer than {} seconds; refusing to decode it", path.string(), kMaxSeconds));
    }
    // The file name without extension becomes the clip's name, so "merge.wav" matches the "merge"
    // that ClipLibrary looks up.
    return std::make_shared<AudioClip>(path.stem().string(), wav.freq, outChannels, std::move(samples));
}

}  // namespace jw::audio

#endif

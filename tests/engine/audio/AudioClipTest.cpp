// Decoding clips from files, and finding them by sound name.

#include <sndfile.h>

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "Signals.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Paths.h"

namespace jw::audio {
namespace {

namespace fs = std::filesystem;

// Makes sure the folder exists but does not create the file, so a test can also use the path of
// something missing.
fs::path Scratch(const std::string& name) {
    fs::path dir = Paths::DataDir() / "clips";
    fs::create_directories(dir);
    return dir / name;
}

// Writes `seconds` of a 440 Hz tone in every channel, in the given container and encoding.
void WriteTone(const fs::path& path, int format, int rate, int channels, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed open leaves no handle to ask, so the null argument fetches the library's last open
    // error. ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // A frame is one sample for every channel: 0.5 s at 44100 Hz is 22050 frames, which makes
    // 44100 floats in stereo.
    auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> data(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Samples are interleaved, so frame i of channel c sits at i * channels + c.
        for (int c = 0; c < channels; ++c)
            data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rate));
    }
    // This call counts frames, not single samples; passing data.size() would read past the buffer
    // for more than one channel.
    sf_writef_float(f, data.data(), static_cast<sf_count_t>(frames));
    // Closing flushes the data and completes the header, which must happen before the clip is
    // loaded.
    sf_close(f);
}

struct FormatCase {
    const char* file;
    int format;
    int rate;
    int channels;
    // Differs from channels for the four-channel file, which is expected to come out mixed down to
    // one.
    int expectedChannels;
};

TEST(AudioClip, DecodesEachContainerToPcmOfTheRightLengthAndPitch) {
    const FormatCase cases[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, 1},
        {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1, 1},
        {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 1},
        {"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SF_INFO probe{};
        probe.samplerate = c.rate;
        probe.channels = c.channels;
        probe.format = c.format;
        if (!sf_format_check(&probe)) continue;  // a libsndfile built without this codec
        fs::path path = Scratch(c.file);
        WriteTone(path, c.format, c.rate, c.channels, 0.5);
        auto clip = AudioClip::Load(path);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->channels(), c.expectedChannels);
        EXPECT_NEAR(clip->length(), 0.5, 0.01);
        EXPECT_EQ(clip->name(), path.stem().string());
        // The decoded samples still carry the tone at its level (the downmix keeps it too).
        test::Signal s{clip->sampleRate(), {}};
        // Stepping by the channel count picks the first channel alone.
        for (std::size_t i = 0; i < clip->samples().size(); i += static_cast<std::size_t>(clip->channels())) {
            s.samples.push_back(clip->samples()[i] / 32767.0f);
        }
        // The window stays clear of both ends of the half-second clip, and the tolerance leaves
        // room for the lossy Vorbis case.
        EXPECT_NEAR(s.ToneLevel(440.0, 0.1, 0.4), 0.5f, 0.05f);
    }
}

TEST(AudioClip, RefusesBadFilesWithTheFileNamed) {
    fs::path missing = Scratch("missing.wav");
    fs::path text = Scratch("text.wav");
    std::ofstream(text) << "this is not a sound";
    fs::path empty = Scratch("empty.wav");
    // Zero seconds gives a well-formed file with no frames, so it must fail for having no audio
    // and not for being unreadable.
    WriteTone(empty, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.0);
    fs::path folder = Scratch("folder.wav");
    // A folder with a sound's name does exist, so it has to get past the check for missing files
    // and fail on reading.
    fs::create_directories(folder);
    const std::pair<fs::path, const char*> cases[] = {
        {missing, "no such sound file"},
        {text, "not a readable sound file"},
        {empty, "holds no audio"},
        {folder, "not a readable sound file"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path.string());
        try {
            AudioClip::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const AudioError& e) {
            // The message must hold both the full path and the reason, so a failure can be traced
            // to its file.
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

TEST(ClipLibrary, FindsSoundsByNameOnceAndNamesWhereItLooked) {
    fs::path dir = Scratch("library");
    fs::create_directories(dir);
    WriteTone(dir / "ding.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 0.2);
    // The first folder does not exist; the search has to pass over it and go on to the second.
    ClipLibrary library({dir / "nowhere", dir});

    auto first = library.Get("ding");
    EXPECT_NEAR(first->length(), 0.2, 0.01);
    EXPECT_EQ(library.Get("ding"), first) << "decoded once and shared";

    try {
        library.Get("dong");
        ADD_FAILURE() << "found a sound that is not there";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("'dong'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
    }
    // Names are bare, without folders or extension. ding.flac is refused although that very file
    // is in the library folder.
    for (const char* name : {"../ding", "sub/ding", "ding.flac", ""}) {
        EXPECT_THROW(library.Get(name), AudioError) << name;
    }
    // Find answers null for an unknown sound where Get throws.
    EXPECT_EQ(library.Find("dong"), nullptr);
}

}  // namespace
}  // namespace jw::audio

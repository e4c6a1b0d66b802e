// With no output the same voices keep time: is-playing follows the clip's length and pitch on the
// device's clock, pauses hold it, and nothing needs a sound card.

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Signals.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace jw::audio {
namespace {

class SilentPlayback : public ::testing::Test {
protected:
    double now = 100.0;
    // The device takes its time from `now`, so a test moves the clock by assignment and never
    // sleeps. `now` is declared first so that it is set before the device can read it.
    AudioDevice device{AudioDevice::Options{AudioDevice::Options::Output::None, "", [this] { return now; }}};
};

TEST_F(SilentPlayback, IsPlayingLastsTheClipLengthDividedByPitch) {
    const struct {
        float pitch;
        bool loop;
        double stillPlayingAt;
        double stoppedBy;  // < 0: never stops
    } cases[] = {
        {1.0f, false, 0.99, 1.01},
        {2.0f, false, 0.49, 0.51},
        {0.5f, false, 1.99, 2.01},
        {1.0f, true, 50.0, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looped" : ""));
        AudioVoice voice(device);
        EXPECT_FALSE(voice.audible());
        voice.SetClip(test::Tone(440, 1.0));
        voice.SetPitch(c.pitch);
        voice.SetLoop(c.loop);
        const double start = now;
        voice.Play();
        now = start + c.stillPlayingAt;
        EXPECT_TRUE(voice.isPlaying());
        if (c.stoppedBy > 0) {
            // The times bracket the expected end by 10 ms: at pitch 2 the one-second clip lasts
            // 0.5 s, so it plays at 0.49 and has stopped by 0.51. Once finished, its position
            // reads zero again.
            now = start + c.stoppedBy;
            EXPECT_FALSE(voice.isPlaying());
            EXPECT_EQ(voice.time(), 0.0);
        }
        voice.Stop();
        EXPECT_FALSE(voice.isPlaying());
        // Rewinds the shared clock so that each case begins at the same time; the voice is stopped
        // by then and the next case makes its own.
        now = start;
    }
}

TEST_F(SilentPlayback, ChangesApplyFromTheMomentTheyAreMade) {
    AudioVoice voice(device);
    voice.SetClip(test::Tone(440, 1.0));
    const double start = now;
    voice.Play();
    now = start + 0.5;
    EXPECT_NEAR(voice.time(), 0.5, 1e-9);
    voice.SetPitch(0.5f);  // the remaining half second now takes a whole second
    // Half a second at pitch 1 plus the other half at pitch 0.5 ends the clip at 1.5 s, between
    // the two checks.
    now = start + 1.45;
    EXPECT_TRUE(voice.isPlaying());
    now = start + 1.55;
    EXPECT_FALSE(voice.isPlaying());

    // Play starts over from the beginning, and a loop switched off mid-way ends at the clip's end.
    voice.SetPitch(1.0f);
    voice.SetLoop(true);
    voice.Play();
    // Two full passes and a quarter of the third, so the position wraps to 0.25. With the loop
    // off, 0.7 s more reaches 0.95, still inside the clip, and another 0.1 s passes its end.
    now += 2.25;
    EXPECT_NEAR(voice.time(), 0.25, 1e-9);
    voice.SetLoop(false);
    now += 0.7;
    EXPECT_TRUE(voice.isPlaying());
    now += 0.1;
    EXPECT_FALSE(voice.isPlaying());

    // A new clip stops the old one.
    voice.Play();
    voice.SetClip(test::Tone(220, 2.0));
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(SilentPlayback, PauseHoldsEveryVoiceWhereItIs) {
    AudioVoice voice(device);
    voice.SetClip(test::Tone(440, 1.0));
    const double start = now;
    voice.Play();
    now = start + 0.4;
    device.SetPaused(true);
    now = start + 30.0;  // a long time in the background
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.4, 1e-9);
    device.SetPaused(false);
    // The 29.6 s spent paused do not count: playback goes on from 0.4, so 0.55 s more reaches 0.95
    // and the next 0.1 s runs past the end.
    now += 0.55;
    EXPECT_TRUE(voice.isPlaying());
    now += 0.1;
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(SilentPlayback, OddSettingsAndMissingClipsDoNothingHarmful) {
    AudioVoice voice(device);
    voice.Play();  // no clip
    EXPECT_FALSE(voice.isPlaying());
    voice.SetClip(AudioClip::FromSamples("empty", 44100, 1, {}));
    voice.SetLoop(true);
    voice.Play();
    EXPECT_FALSE(voice.isPlaying()) << "an empty clip never plays, looped or not";

    voice.SetVolume(-0.5f);
    EXPECT_EQ(voice.volume(), 0.0f);
    voice.SetVolume(std::nanf(""));
    EXPECT_EQ(voice.volume(), 0.0f);
    // Playing time is the clip's length divided by pitch, so zero must not be stored as it is; a
    // pitch that is not a number becomes the normal 1.
    voice.SetPitch(0.0f);
    EXPECT_GT(voice.pitch(), 0.0f);
    voice.SetPitch(std::nanf(""));
    EXPECT_EQ(voice.pitch(), 1.0f);

    device.SetMasterVolume(7.0f);
    EXPECT_EQ(device.masterVolume(), 1.0f);
    device.SetMasterVolume(-1.0f);
    EXPECT_EQ(device.masterVolume(), 0.0f);
}

TEST(AudioDevice, WithoutADeviceWarnsOnceAndGoesOnSilently) {
    // Must exist before the device, because the warning is expected from opening it and the sink
    // sees only what is logged after it is attached.
    test::LogCapture log;
    AudioDevice device(AudioDevice::Options{AudioDevice::Options::Output::Default, "no such sound card", {}});
    EXPECT_FALSE(device.hasOutput());
    std::vector<std::unique_ptr<AudioVoice>> voices;
    for (int i = 0; i < 3; ++i) {
        voices.push_back(std::make_unique<AudioVoice>(device));
        voices.back()->SetClip(test::Tone(440, 0.5));
        voices.back()->Play();
        EXPECT_TRUE(voices.back()->isPlaying());
        EXPECT_FALSE(voices.back()->audible());
    }
    device.SetMasterVolume(0.0f);
    device.SetPaused(true);
    device.SetPaused(false);
    EXPECT_EQ(log.Count("warning", "no audio output device named 'no such sound card'"), 1);
    // Matches any warning that mentions audio, so a further one from the three voices, the volume
    // change or the pause would raise the count.
    EXPECT_EQ(log.Count("warning", "audio"), 1) << "one warning, then silence";

    // A voice that outlives its device is simply quiet.
    auto gone = std::make_unique<AudioDevice>(AudioDevice::Options{AudioDevice::Options::Output::None, "", {}});
    AudioVoice orphan(*gone);
    orphan.SetClip(test::Tone(440, 0.5));
    // The voice was built on a reference to this device, so Play and Stop now run with the device
    // destroyed. There is no value to compare; getting through both calls is the check.
    gone.reset();
    orphan.Play();
    orphan.Stop();
    SUCCEED();
}

}  // namespace
}  // namespace jw::audio

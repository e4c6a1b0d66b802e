// Real playback through OpenAL Soft, captured by its wave-file output: what a player would hear,
// measured in the file. The file's timeline starts when the device opens and follows the wall
// clock, so the checks on *when* allow a few tens of milliseconds; *how long* is exact to the
// 10 ms window the measurements use.

#include <algorithm>

#include <gtest/gtest.h>

#include "WaveRecording.h"

namespace jw::audio {
namespace {

using WaveOutput = test::WaveRecording;
using test::kHowLong, test::kLoud, test::kQuiet, test::kWhen;

test::Signal Slice(const test::Signal& s, double from, double to) {
    auto a = static_cast<long>(std::clamp(from, 0.0, s.seconds()) * s.rate);
    auto b = static_cast<long>(std::clamp(to, 0.0, s.seconds()) * s.rate);
    return {s.rate, {s.samples.begin() + a, s.samples.begin() + std::max(a, b)}};
}

TEST_F(WaveOutput, APlayedClipIsHeardFromWhenItStartedForItsLength) {
    AudioVoice& voice = Voice(test::Tone(440, 0.3));
    At(0.2);
    voice.Play();
    const double played = Now();
    EXPECT_TRUE(voice.isPlaying());
    At(0.8);
    EXPECT_FALSE(voice.isPlaying());
    auto rec = Recording();
    ASSERT_GT(rec.seconds(), 0.7);
    auto on = rec.FirstLoud(kLoud), off = rec.LastLoud(kLoud);
    ASSERT_TRUE(on && off);
    EXPECT_NEAR(*on, played, kWhen);
    EXPECT_NEAR(*off - *on, 0.3, kHowLong);
    // A centred mono clip at full volume: clearly heard, nowhere near clipping.
    EXPECT_GT(rec.ToneLevel(440, *on + 0.05, *off - 0.05), 0.2f);
    EXPECT_LT(rec.ToneLevel(440, *on + 0.05, *off - 0.05), 0.5f);
    EXPECT_LT(rec.Rms(0, *on - 0.02), kQuiet);
    EXPECT_LT(rec.Rms(*off + 0.02, rec.seconds()), kQuiet);
}

TEST_F(WaveOutput, StopSilencesAtOnce) {
    AudioVoice& voice = Voice(test::Tone(440, 0.3));
    voice.SetLoop(true);
    At(0.1);
    voice.Play();
    const double played = Now();
    At(0.5);
    voice.Stop();
    const double stopped = Now();
    EXPECT_FALSE(voice.isPlaying());
    At(0.9);
    auto rec = Recording();
    auto on = rec.FirstLoud(kLoud), off = rec.LastLoud(kLoud);
    ASSERT_TRUE(on && off);
    EXPECT_NEAR(*off - *on, stopped - played, kWhen);
    EXPECT_LT(rec.Rms(*off + 0.02, rec.seconds()), kQuiet);
}

TEST_F(WaveOutput, MasterVolumeZeroSilencesEverythingAndOneBringsBackWhatStillPlays) {
    AudioVoice& looped = Voice(test::Tone(440, 0.2));
    looped.SetLoop(true);
    AudioVoice& once = Voice(test::Tone(660, 0.35));
    At(0.1);
    looped.Play();
    once.Play();
    const double played = Now();
    At(0.3);
    device->SetMasterVolume(0.0f);
    const double muted = Now();
    At(0.75);  // the short clip ends during the silence...
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying()) << "silenced, not stopped";
    device->SetMasterVolume(1.0f);
    const double unmuted = Now();
    At(1.05);
    looped.Stop();
    const double stopped = Now();
    At(1.15);
    auto rec = Recording();
    auto on = rec.FirstLoud(kLoud);
    ASSERT_TRUE(on);
    const double shift = *on - played;  // file time minus wall time
    EXPECT_GT(rec.ToneLevel(660, *on, *on + 0.1), 0.2f);
    EXPECT_LT(rec.Rms(muted + shift + kWhen, unmuted + shift - kWhen), kQuiet) << "master volume 0";
    // ...and so only the loop comes back.
    const double from = unmuted + shift + kWhen, to = stopped + shift - kWhen;
    ASSERT_LT(from + 0.1, to);
    EXPECT_GT(rec.ToneLevel(440, from, to), 0.2f);
    EXPECT_LT(rec.ToneLevel(660, from, to), 0.01f);
}

TEST_F(WaveOutput, ALoopKeepsGoingAndManySourcesSoundTogether) {
    AudioVoice& looped = Voice(test::Tone(440, 0.1));
    looped.SetLoop(true);
    AudioVoice& once = Voice(test::Tone(880, 0.1));
    std::vector<AudioVoice*> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(&Voice(test::Tone(1320, 0.4, 44100, 0.01)));
    AudioVoice& solo = Voice(test::Tone(1320, 0.3, 44100, 0.4));
    At(0.1);
    looped.Play();
    once.Play();
    for (auto* v : crowd) v->Play();
    At(0.45);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_FALSE(once.isPlaying());
    for (auto* v : crowd) EXPECT_TRUE(v->isPlaying());
    At(0.8);
    looped.Stop();
    At(0.9);
    solo.Play();
    At(1.4);
    auto rec = Recording();
    auto on = rec.FirstLoud(kLoud), end = rec.LastLoud(kLoud);
    ASSERT_TRUE(on && end);
    EXPECT_EQ(rec.LoudFraction(*on, *on + 0.6, kLoud), 1.0) << "no gap where the loop wraps";
    EXPECT_GT(rec.ToneLevel(880, *on, *on + 0.1), 0.2f);
    EXPECT_LT(rec.ToneLevel(880, *on + 0.12, *on + 0.5), 0.01f);
    // Forty quiet voices in unison add up to one voice forty times as loud (the solo ends the file).
    float crowdLevel = rec.ToneLevel(1320, *on + 0.05, *on + 0.35);
    float soloLevel = rec.ToneLevel(1320, *end - 0.25, *end - 0.05);
    EXPECT_GT(soloLevel, 0.1f);
    EXPECT_NEAR(crowdLevel / soloLevel, 1.0f, 0.1f);
}

TEST_F(WaveOutput, PitchChangesLengthAndFrequency) {
    AudioVoice& fast = Voice(test::Tone(440, 0.4));
    fast.SetPitch(2.0f);
    AudioVoice& slow = Voice(test::Tone(440, 0.2));
    slow.SetPitch(0.5f);
    At(0.1);
    fast.Play();
    At(0.6);
    EXPECT_FALSE(fast.isPlaying());
    slow.Play();
    At(1.3);
    auto rec = Recording();
    auto on = rec.FirstLoud(kLoud);
    ASSERT_TRUE(on);
    // The fast one: 0.2 s at 880 Hz; the slow one, half a second later: 0.4 s at 220 Hz.
    auto first = Slice(rec, 0, *on + 0.35), second = Slice(rec, *on + 0.35, rec.seconds());
    auto fastOff = first.LastLoud(kLoud), slowOn = second.FirstLoud(kLoud), slowOff = second.LastLoud(kLoud);
    ASSERT_TRUE(fastOff && slowOn && slowOff);
    EXPECT_NEAR(*fastOff - *on, 0.2, kHowLong);
    EXPECT_GT(rec.ToneLevel(880, *on + 0.03, *on + 0.17), 0.25f);
    EXPECT_LT(rec.ToneLevel(440, *on + 0.03, *on + 0.17), 0.02f);
    EXPECT_NEAR(*slowOff - *slowOn, 0.4, kHowLong);
    EXPECT_GT(second.ToneLevel(220, *slowOn + 0.05, *slowOff - 0.05), 0.25f);
}

// The wave writer cannot be paused and resumed into one readable file, so this one watches the
// source's own play position, which the mixer advances only while the device runs.
TEST_F(WaveOutput, PausingTheDeviceHoldsPlaybackWhereItIs) {
    AudioVoice& voice = Voice(test::Tone(440, 0.4));
    At(0.1);
    voice.Play();
    At(0.3);
    device->SetPaused(true);
    At(0.35);
    const double heldAt = voice.time();
    EXPECT_GT(heldAt, 0.05);
    EXPECT_LT(heldAt, 0.35);
    At(0.8);
    EXPECT_TRUE(voice.isPlaying()) << "held, not finished";
    EXPECT_EQ(voice.time(), heldAt);
    device->SetPaused(false);
    const double resumed = Now();
    At(0.85);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_GT(voice.time(), heldAt);
    At(resumed + (0.4 - heldAt) + kWhen);
    EXPECT_FALSE(voice.isPlaying());
}

}  // namespace
}  // namespace jw::audio

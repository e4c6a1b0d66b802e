// The sounds the generator writes at build time: every name the game plays is there and decodes,
// effects are short and begin and end on silence, and the music and ambience loops are long and
// join without a click.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Signals.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Paths.h"

namespace jw::audio {
namespace {

const char* const kEffects[] = {
    "merge",
    "release",
    "fast_whoosh",
    "land",
    "phrase",
    "win_0",
    "win_1",
    "win_2",
    "break_box",
    "break_glass",
    "break_ice",
    "trap_player_hit_0",
    "trap_player_hit_1",
    "trap_player_hit_2",
    "other_enemy_hit_1",
    "other_enemy_hit_2",
    "other_enemy_hit_3",
    "player_happy_0",
    "player_happy_1",
    "player_happy_2",
    "player_happy_3",
};
const char* const kLoops[] = {"music_0", "music_1", "music_menu", "forest", "snow", "desert", "surround_01"};

test::Signal Channel(const AudioClip& clip, int channel) {
    test::Signal s{clip.sampleRate(), {}};
    for (std::size_t i = static_cast<std::size_t>(channel); i < clip.samples().size();
         i += static_cast<std::size_t>(clip.channels())) {
        s.samples.push_back(clip.samples()[i] / 32768.0f);
    }
    return s;
}

float Peak(const test::Signal& s) {
    float p = 0;
    for (float v : s.samples) p = std::max(p, std::fabs(v));
    return p;
}

TEST(GameSounds, EveryEffectIsShortAndStartsAndEndsOnSilence) {
    ClipLibrary library({Paths::GeneratedDir() / "sounds"});
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        auto clip = library.Get(name);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GT(clip->length(), 0.2);
        EXPECT_LT(clip->length(), 4.0);
        for (int c = 0; c < clip->channels(); ++c) {
            auto s = Channel(*clip, c);
            EXPECT_GT(Peak(s), 0.3f) << "loud enough to hear over the music";
            EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
            EXPECT_LT(s.Rms(s.seconds() - 0.01, s.seconds()), 0.01f);
        }
    }
}

// A click is a step the waveform takes at the join that it takes nowhere near it: the jump from the
// last sample to the first, against the sample-to-sample steps within 10 ms either side.
double SeamJump(const std::vector<float>& x) {
    const std::size_t n = x.size(), w = 441;
    double sum = 0;
    for (std::size_t i = n - w; i + 1 < n; ++i) sum += (x[i + 1] - x[i]) * (x[i + 1] - x[i]);
    for (std::size_t i = 0; i + 1 < w; ++i) sum += (x[i + 1] - x[i]) * (x[i + 1] - x[i]);
    const double localStep = std::sqrt(sum / static_cast<double>(2 * w - 2));
    return std::fabs(x.front() - x.back()) / (localStep + 1e-4);
}

TEST(GameSounds, TheSeamCheckTellsAWholeCycleFromACutOne) {
    auto tone = test::Tone(441.0, 1.0);
    test::Signal whole{44100, {}};
    for (auto v : tone->samples()) whole.samples.push_back(v / 32768.0f);
    EXPECT_LT(SeamJump(whole.samples), 4.0);
    // About a quarter cycle short, the join jumps by nearly the full amplitude.
    for (long cut : {20L, 25L, 70L}) {
        std::vector<float> shortened(whole.samples.begin(), whole.samples.end() - cut);
        EXPECT_GT(SeamJump(shortened), 4.0) << "cut " << cut << " samples short";
    }
}

TEST(GameSounds, MusicAndAmbienceLoopForHalfAMinuteWithoutAClick) {
    ClipLibrary library({Paths::GeneratedDir() / "sounds"});
    for (const char* name : kLoops) {
        SCOPED_TRACE(name);
        auto clip = library.Get(name);
        EXPECT_GE(clip->length(), 30.0);
        for (int c = 0; c < clip->channels(); ++c) {
            auto s = Channel(*clip, c);
            EXPECT_LT(SeamJump(s.samples), 4.0) << "channel " << c;
            EXPECT_GT(s.Rms(0, s.seconds()), 0.02f) << "channel " << c << " is nearly silent";
            EXPECT_GT(Peak(s), 0.3f);
        }
    }
}

}  // namespace
}  // namespace jw::audio

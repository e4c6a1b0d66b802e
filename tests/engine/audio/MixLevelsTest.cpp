// The mix of a throw as a player hears it: each of a throw's sounds played through the device at
// the volume the game's surviving registry (the menu scene's) gives it, one after another, and its
// loudness measured in the wave output. The merge, the reward of a throw, must stand clearly above
// the release, the whoosh and even the hardest landing, at the bottom and at the top of its climb
// in pitch.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "WaveRecording.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Paths.h"

namespace jw::audio {
namespace {

using MixLevels = test::WaveRecording;

std::map<std::string, float> RegistryVolumes(const std::filesystem::path& scene) {
    std::map<std::string, float> volumes;
    std::ifstream in(scene);
    const auto doc = nlohmann::json::parse(in);
    for (const auto& o : doc.at("objects"))
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "AudioManager")
                for (const auto& s : c.at("fields").at("sounds"))
                    volumes.emplace(s.at("name"), s.at("volume").get<float>());
    return volumes;
}

// The loudest tenth of a second between two times, in dB of full scale.
double LoudestDb(const test::Signal& s, double from, double to) {
    float best = 1e-6f;
    for (double t = from; t + 0.1 <= to; t += 0.01) best = std::max(best, s.Rms(t, t + 0.1));
    return 20.0 * std::log10(best);
}

TEST_F(MixLevels, TheMergeIsTheLoudestSoundOfAThrowAtEveryGrade) {
    const auto volumes = RegistryVolumes(Paths::ContentDir() / "scenes" / "menu.json");
    ClipLibrary library({Paths::GeneratedDir() / "sounds"});
    struct Event {
        const char* label;
        const char* sound;
        float pitch;
    };
    // The landing at its loudest (a hard throw); the merge of the first grade and at the top of
    // its climb, a fifth up.
    const Event events[] = {{"release", "release", 1.0f},
                            {"fast_whoosh", "fast_whoosh", 1.0f},
                            {"land", "land", 1.0f},
                            {"merge_low", "merge", 1.0f},
                            {"merge_high", "merge", 1.5f}};
    constexpr double kGap = 1.0;
    std::vector<double> started;
    for (const Event& e : events) {
        ASSERT_TRUE(volumes.count(e.sound)) << e.sound << " is not in the menu's registry";
        AudioVoice& v = Voice(library.Get(e.sound));
        v.SetVolume(volumes.at(e.sound));
        v.SetPitch(e.pitch);
        At(0.1 + kGap * static_cast<double>(started.size()));
        v.Play();
        started.push_back(Now());
    }
    At(0.1 + kGap * static_cast<double>(started.size()));
    const auto rec = Recording();
    const auto on = rec.FirstLoud(test::kLoud);
    ASSERT_TRUE(on);
    const double shift = *on - started.front();  // file time minus wall time

    std::map<std::string, double> db;
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const double at = started[i] + shift;
        db[events[i].label] = LoudestDb(rec, at - test::kWhen, at + kGap - test::kWhen);
        std::printf("mix_%s_db=%.1f\n", events[i].label, db[events[i].label]);
    }
    for (const char* merge : {"merge_low", "merge_high"}) {
        for (const char* other : {"release", "fast_whoosh", "land"}) {
            EXPECT_GT(db[merge], db[other] + 3.0) << merge << " against " << other;
        }
    }
    // None of them so quiet it is lost under the music (which fades in to a quarter).
    for (const auto& [label, level] : db) EXPECT_GT(level, -30.0) << label;
}

}  // namespace
}  // namespace jw::audio

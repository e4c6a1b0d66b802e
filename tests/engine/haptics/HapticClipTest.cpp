// Haptic clip files: what a good one turns into, and what a bad one says about itself.

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "engine/haptics/HapticClip.h"
#include "engine/haptics/HapticError.h"

namespace jw::haptics {
namespace {

// The pulses are written latest first, so the result must be sorted by time. The pulse without a
// sharpness gets 0.5. Length is the latest end, not a sum of durations: the pulses end at 0.1 and
// at 0.2 + 0.05 = 0.25.
TEST(HapticClip, PulsesComeOutInTimeOrderWithDefaults) {
    auto clip = HapticClip::Parse(R"({"pulses": [
        {"time": 0.2, "duration": 0.05, "intensity": 1.0, "sharpness": 0.9},
        {"time": 0.0, "duration": 0.1, "intensity": 0.25}
    ]})",
                                  "firework", "firework.json");
    EXPECT_EQ(clip->name(), "firework");
    const auto& p = clip->pattern().pulses;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], (HapticPulse{0.0f, 0.1f, 0.25f, 0.5f}));
    EXPECT_EQ(p[1], (HapticPulse{0.2f, 0.05f, 1.0f, 0.9f}));
    EXPECT_FLOAT_EQ(clip->pattern().Length(), 0.25f);
}

// Each row must be refused with a message that holds both the path of the offending field and a
// fragment of what was wanted. The last row passes the checks on single fields but ends at 29 + 4
// = 33 seconds, so the limit applies to the clip as a whole.
TEST(HapticClip, ErrorsNameTheFileTheFieldAndWhatWasExpected) {
    const struct {
        const char* json;
        const char* field;
        const char* expected;
    } cases[] = {
        {"{ \"pulses\": [", "not valid JSON", "at byte"},
        {"[1, 2]", "(top level)", "expected an object"},
        {"{}", "pulses", "missing"},
        {R"({"pulses": {}})", "pulses", "list of at least one pulse"},
        {R"({"pulses": []})", "pulses", "list of at least one pulse"},
        {R"({"pulses": [7]})", "pulses[0]", "expected an object"},
        {R"({"pulses": [{"duration": 0.1, "intensity": 1}]})", "pulses[0].time", "missing"},
        {R"({"pulses": [{"time": 0, "duration": 0.1, "intensity": 1}, {"time": 0.1, "duration": 0.1, "intensity": 1.5}]})",
         "pulses[1].intensity", "from 0 to 1, got 1.5"},
        {R"({"pulses": [{"time": 0, "duration": "long", "intensity": 1}]})", "pulses[0].duration", "expected a number"},
        {R"({"pulses": [{"time": -1, "duration": 0.1, "intensity": 1}]})", "pulses[0].time", "got -1"},
        {R"({"pulses": [{"time": 0, "duration": 0.1, "intensity": 1, "sharpness": 2}]})", "pulses[0].sharpness",
         "from 0 to 1"},
        {R"({"pulses": [{"time": 29, "duration": 4, "intensity": 1}]})", "pulses", "lasts past 30 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            HapticClip::Parse(c.json, "bad", "haptics/bad.json");
            ADD_FAILURE() << "parsed";
        } catch (const HapticError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks a
            // prefix: the path handed to Parse must open the message.
            EXPECT_EQ(what.rfind("haptics/bad.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

TEST(HapticClip, LoadsFilesAndNamesTheOneItCannotRead) {
    auto dir = Paths::DataDir() / "haptic-clips";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(dir / "tap.json") << R"({"pulses": [{"time": 0, "duration": 0.02, "intensity": 0.5}]})";
    EXPECT_EQ(HapticClip::Load(dir / "tap.json")->name(), "tap");
    // The second path exists but is a directory, a different way to fail than an absent file; both
    // must end in a HapticError that holds the path.
    for (auto path : {dir / "missing.json", dir}) {
        try {
            HapticClip::Load(path);
            ADD_FAILURE() << path;
        } catch (const HapticError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(HapticClip::LoadNamed("../secrets"), HapticError);
}

}  // namespace
}  // namespace jw::haptics

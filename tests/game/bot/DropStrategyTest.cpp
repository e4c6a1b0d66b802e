// Where the bot lets a letter fall, on small arenas laid out by hand, and how it reads --levels.

#include <gtest/gtest.h>

#include "game/bot/Autoplay.h"
#include "game/bot/DropStrategy.h"

namespace jw::game {
namespace {

// Grades 0, 1 and 2 follow one another, so kB is the successor of kA; 12 is neither twin nor
// successor to them and only takes up room.
constexpr int kA = 0, kB = 1, kC = 2, kM = 12;

// The floor is flat at height 0, so a letter at y 0.5 rests on it and one at 1.5 lies on another.
DropStrategy::Arena Arena(std::vector<DropStrategy::Letter> letters) {
    DropStrategy::Arena a;
    a.letters = std::move(letters);
    a.surfaceAt = [](float) { return 0.0f; };
    return a;
}

// In the second case the letter at -2.1 covers the twin at -2, which leaves the twin at 2. In the
// last, letters fill the floor from -3 to 2, so only the right end is still low.
TEST(DropStrategy, ChoosesWhereTheLetterWillMeetItsTwinOrLieLow) {
    struct Case {
        const char* what;
        DropStrategy::Arena arena;
        int grade;
        float expected;
    } cases[] = {
        {"onto the twin", Arena({{kA, {1.2f, 0.5f, 0}}, {kM, {-2.0f, 0.5f, 0}}}), kA, 1.2f},
        {"not onto a twin something lies on",
         Arena({{kA, {-2.0f, 0.5f, 0}}, {kM, {-2.1f, 1.5f, 0}}, {kA, {2.0f, 0.5f, 0}}}), kA, 2.0f},
        {"the twin beside its successor first",
         Arena({{kA, {-2.0f, 0.5f, 0}}, {kA, {1.0f, 0.5f, 0}}, {kB, {2.0f, 0.5f, 0}}}), kA, 1.0f},
        {"a twin past the limit is aimed at from the limit", Arena({{kA, {3.4f, 0.5f, 0}}}), kA, 3.0f},
        {"an empty arena: the middle", Arena({}), kC, 0.0f},
        {"no twin: beside the successor, on the floor", Arena({{kB, {2.0f, 0.5f, 0}}}), kA, 1.0f},
        {"no twin: the one low column left",
         Arena({{kM, {-3.0f, 0.5f, 0}},
                {kM, {-2.0f, 0.5f, 0}},
                {kM, {-1.0f, 0.5f, 0}},
                {kM, {0.0f, 0.5f, 0}},
                {kM, {1.0f, 0.5f, 0}},
                {kM, {2.0f, 0.5f, 0}},
                {kM, {-2.5f, 1.5f, 0}},
                {kM, {0.5f, 1.5f, 0}}}),
         kA, 2.85f},
    };
    // The tolerance of 0.16 tells columns a metre apart from each other without fixing the exact
    // spot.
    for (const Case& c : cases) EXPECT_NEAR(DropStrategy::ChooseX(c.arena, c.grade), c.expected, 0.16f) << c.what;
}

TEST(DropStrategy, APileIsAsHighAsItsTopLetterOrTheSurfaceUnderIt) {
    DropStrategy::Arena a = Arena({{kA, {0.0f, 0.5f, 0}}, {kB, {0.1f, 1.6f, 0}}});
    a.surfaceAt = [](float x) { return x > 2.0f ? 1.3f : 0.0f; };  // a box on the right
    // The upper letter's centre is at 1.6 and its top half a metre higher, at 2.1. At -2 no letter
    // is near and the bare floor counts; at 2.5 it is the box.
    EXPECT_FLOAT_EQ(DropStrategy::PileHeight(a, 0.0f), 2.1f);
    EXPECT_FLOAT_EQ(DropStrategy::PileHeight(a, -2.0f), 0.0f);
    EXPECT_FLOAT_EQ(DropStrategy::PileHeight(a, 2.5f), 1.3f);
}

// Levels count from 1, so a range from 0 is refused, as are a reversed range, a single number and
// a missing end.
TEST(Autoplay, ReadsALevelRange) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    } cases[] = {{"1-20", true, 1, 20}, {"3-3", true, 3, 3}, {"0-5", false, 0, 0}, {"5-3", false, 0, 0},
                 {"a-b", false, 0, 0},  {"7", false, 0, 0},  {"-3", false, 0, 0},  {"1-", false, 0, 0}};
    for (const Case& c : cases) {
        int first = 0, last = 0;
        EXPECT_EQ(Autoplay::ParseLevels(c.text, first, last), c.ok) << c.text;
        // What first and last hold after a refusal is left open.
        if (c.ok) { EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.first, c.last)) << c.text; }
    }
}

}  // namespace
}  // namespace jw::game

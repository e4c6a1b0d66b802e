// The fewest throws of a level when letters merge the moment they can: a table of small puzzles
// whose answers can be worked out by hand.

#include <gtest/gtest.h>

#include <optional>

#include "game/core/Alphabet.h"
#include "game/levels/checker/LevelPuzzle.h"

namespace jw::game {
namespace {

bool AnyLetter(int grade) { return Alphabet::CharacterOf(grade) != u'\0'; }

struct Case {
    const char* what;
    std::u16string goal;
    std::u16string sequence;
    std::vector<int> placed;
    std::vector<int> frozen;
    std::optional<int> fewest;
    std::u16string unreachable;
};

TEST(LevelPuzzle, FewestThrowsWhenEveryPairMergesAtOnce) {
    const Case cases[] = {
        {"a pair makes the letter after it", u"B", u"A", {}, {}, 2, u""},
        {"one merge opens every cell of its letter", u"BB", u"A", {}, {}, 2, u""},
        {"a merge that meets its successor climbs on", u"HI", u"GH", {}, {}, 3, u""},
        {"each letter of the word from its own pair", u"GO", u"FN", {}, {}, 4, u""},
        {"four letters of A make a C", u"C", u"A", {}, {}, 4, u""},
        {"a thrown letter opens nothing by itself", u"GH", u"G", {}, {}, std::nullopt, u"G"},
        {"a letter placed in the arena opens its cells at once", u"A", u"B", {0}, {}, 0, u""},
        {"a placed letter merges with thrown ones", u"C", u"B", {1}, {}, 1, u""},
        {"ice breaks at the first merge and frees its letter", u"AC", u"B", {}, {0}, 2, u""},
        {"ice that no merge ever breaks stays shut", u"A", u"Z", {}, {0}, std::nullopt, u""},
        {"nothing ever makes an A", u"CAT", u"BS", {}, {}, std::nullopt, u"A"},
        {"a letter below every letter brought", u"AB", u"C", {}, {}, std::nullopt, u"AB"},
        {"letters never climb into digits", u"0", u"Z", {}, {}, std::nullopt, u"0"},
        {"digits climb among themselves", u"2", u"1", {}, {}, 2, u""},
        {"a character outside the table is thrown as an A", u"B", u"?", {}, {}, 2, u""},
        {"the sequence repeats from its start", u"BD", u"AC", {}, {}, 4, u""},
        {"an empty sequence throws nothing", u"B", u"", {}, {}, std::nullopt, u"B"},
    };
    for (const Case& c : cases) {
        LevelPuzzle p;
        p.goalWord = c.goal;
        p.spawnSequence = c.sequence;
        p.placedGrades = c.placed;
        p.frozenGrades = c.frozen;
        EXPECT_EQ(p.FewestThrows(AnyLetter, 4096), c.fewest) << c.what;
        EXPECT_EQ(p.UnreachableCharacters(AnyLetter), c.unreachable) << c.what;
    }
}

TEST(LevelPuzzle, AMergeIntoAGradeWithoutATemplateNeverHappens) {
    // No template for 'D': two C stay two C, and nothing above them is ever made.
    auto withoutD = [](int grade) { return AnyLetter(grade) && grade != 3; };
    LevelPuzzle p;
    p.goalWord = u"E";
    p.spawnSequence = u"C";
    EXPECT_EQ(p.FewestThrows(withoutD, 512), std::nullopt);
    EXPECT_EQ(p.UnreachableCharacters(withoutD), u"E");
    // Two Z make a grade with no character and no template: the Z stay and still count.
    p.goalWord = u"Z";
    p.spawnSequence = u"Y";
    EXPECT_EQ(p.FewestThrows(AnyLetter, 512), 2);
}

}  // namespace
}  // namespace jw::game

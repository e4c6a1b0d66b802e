// A level played the way a good player plays it, letters merging the moment they can: the fewest
// throws, the waste it forgives, its chains and decoys, on small puzzles whose answers can be
// worked out by hand.

#include <gtest/gtest.h>

#include <optional>

#include "game/levels/checker/LevelPuzzle.h"
#include "game/puzzle/Alphabet.h"

namespace jw::game {
namespace {

bool AnyLetter(int grade) { return Alphabet::CharacterOf(grade) != u'\0'; }

struct Case {
    const char* what;
    std::u16string goal;
    std::u16string sequence;
    std::vector<int> placed;
    std::vector<LevelPuzzle::Frozen> frozen;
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
        {"ice breaks at the first merge and frees its letter", u"AC", u"B", {}, {{0}}, 2, u""},
        {"ice that no merge ever breaks stays shut", u"A", u"Z", {}, {{0}}, std::nullopt, u""},
        {"ice out of every merge's reach stays shut", u"AC", u"B", {}, {{0, false, false}}, std::nullopt, u""},
        {"a thrown letter that hits the ice frees it", u"A", u"Z", {}, {{0, false, true}}, 1, u""},
        {"each merge breaks one cube", u"ABD", u"C", {}, {{0}, {1}}, 4, u""},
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
        p.frozen = c.frozen;
        EXPECT_EQ(p.FewestThrows(AnyLetter, 4096), c.fewest) << c.what;
        EXPECT_EQ(p.UnreachableCharacters(AnyLetter), c.unreachable) << c.what;
    }
}

TEST(LevelPuzzle, ForgivenWasteIsTheMostThrowsLostWhereverTheyFall) {
    struct WasteCase {
        const char* what;
        std::u16string goal;
        std::u16string sequence;
        int moves;
        std::vector<int> placed;
        std::optional<int> forgiven;
    };
    const WasteCase cases[] = {
        {"no spare move forgives nothing", u"B", u"A", 2, {}, 0},
        {"any two of five letters of one kind still pair", u"B", u"A", 5, {}, 3},
        // Four G and three H: losing every H leaves the I closed.
        {"losing the letter the chain ends on", u"HI", u"GH", 7, {}, 2},
        // A B A B: whichever one is lost, the three left still climb to C.
        {"the sequence's order decides what a loss costs", u"C", u"AB", 4, {}, 1},
        {"a level lost without waste forgives nothing at all", u"C", u"A", 3, {}, std::nullopt},
        {"a word the arena opens before any throw forgives every move", u"A", u"B", 4, {0}, 4},
    };
    for (const WasteCase& c : cases) {
        LevelPuzzle p;
        p.goalWord = c.goal;
        p.spawnSequence = c.sequence;
        p.moveCount = c.moves;
        p.placedGrades = c.placed;
        EXPECT_EQ(p.ForgivenWaste(AnyLetter), c.forgiven) << c.what;
    }
}

TEST(LevelPuzzle, ChainsDecoysAndDifficulty) {
    struct ShapeCase {
        const char* what;
        std::u16string goal;
        std::u16string sequence;
        std::vector<int> placed;
        int chain;
        std::u16string decoys;
    };
    const ShapeCase cases[] = {
        {"each goal letter one merge above a letter brought", u"HI", u"GH", {}, 1, u""},
        {"a letter three merges above the nearest", u"E", u"B", {}, 3, u""},
        {"the nearest letter below counts", u"EC", u"AB", {}, 3, u""},
        {"a placed goal letter needs no merge", u"A", u"B", {0}, 0, u"B"},
        {"a letter above the word opens nothing", u"B", u"AZ", {}, 1, u"Z"},
        // Without either letter the C comes later: both are needed.
        {"letters that feed one chain are no decoys", u"C", u"AB", {}, 1, u""},
    };
    for (const ShapeCase& c : cases) {
        LevelPuzzle p;
        p.goalWord = c.goal;
        p.spawnSequence = c.sequence;
        p.placedGrades = c.placed;
        p.moveCount = 40;
        EXPECT_EQ(p.ChainLength(AnyLetter), c.chain) << c.what;
        EXPECT_EQ(p.Decoys(AnyLetter), c.decoys) << c.what;
    }

    // Less waste forgiven, a longer chain, a decoy: each makes the same word play harder.
    auto difficulty = [](std::u16string goal, std::u16string sequence, int moves) {
        LevelPuzzle p;
        p.goalWord = std::move(goal);
        p.spawnSequence = std::move(sequence);
        p.moveCount = moves;
        return p.Difficulty(AnyLetter);
    };
    EXPECT_LT(*difficulty(u"HI", u"GH", 9), *difficulty(u"HI", u"GH", 5));
    EXPECT_LT(*difficulty(u"D", u"C", 6), *difficulty(u"D", u"B", 12));
    EXPECT_LT(*difficulty(u"HI", u"GH", 9), *difficulty(u"HI", u"GHZ", 14));
    EXPECT_EQ(difficulty(u"C", u"A", 3), std::nullopt);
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

#pragma once
// A level reduced to what decides whether it can be won: the goal word, the moves, the spawn
// sequence and the letters already in the arena (loose, or frozen in ice). It answers how many
// throws open the whole word when every two letters of one grade merge the moment they can,
// which is the fewest a player can need: a thrown letter opens nothing by itself and a merge
// never closes a cell, so holding a merge back only delays what it opens.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jw::game {

class LevelPuzzle {
public:
    // Whether the scene has a letter template for a grade: a merge into a grade without one does
    // not happen (both letters stay), and such a grade can never be spawned.
    using TemplateTest = std::function<bool(int grade)>;

    std::u16string goalWord;      // after the level's own clean-up (upper case, no spaces)
    int moveCount = 0;
    std::u16string spawnSequence;
    std::vector<int> placedGrades;  // loose in the arena when the level starts
    std::vector<int> frozenGrades;  // held by ice cubes, freed by the first merge

    // The throws, counted from the first, after which every cell is open: 0 when the letters
    // placed beforehand already open the word; nothing when no number of throws (up to `limit`)
    // ever does.
    std::optional<int> FewestThrows(const TemplateTest& hasTemplate, int limit = 1 << 16) const;

    // The goal characters that no throw, merge or placed letter can ever produce, each once, in
    // word order: an 'A' that nothing places, a letter below every letter the level brings.
    std::u16string UnreachableCharacters(const TemplateTest& hasTemplate) const;
};

}  // namespace jw::game

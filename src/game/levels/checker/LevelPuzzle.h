#pragma once
// A level reduced to what decides whether it can be won: the goal word, the moves, the spawn
// sequence and the letters already in the arena (loose, or frozen in ice). It plays the level the
// way a good player does, every two letters of one grade merging the moment they can: a thrown
// letter opens nothing by itself and a merge never closes a cell, so holding a merge back only
// delays what it opens. Play is that model with some throws gone to waste (a letter that lands
// where it meets nothing and stays out of play); the puzzle answers how many throws open the word
// when none is wasted, and how many wasted throws, wherever they fall, still leave it won.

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

    // A letter held by an ice cube, and what can break the cube where it stands.
    struct Frozen {
        int grade = 0;
        bool mergeReaches = true;  // a merge can happen within its trigger's reach of the cube
        bool hitReaches = false;   // a thrown letter can hit the cube, and a hit breaks it
    };

    std::u16string goalWord;  // after the level's own clean-up (upper case, no spaces)
    int moveCount = 0;
    std::u16string spawnSequence;
    std::vector<int> placedGrades;  // loose in the arena when the level starts
    std::vector<Frozen> frozen;

    // The throws, counted from the first, after which every cell is open: 0 when the letters
    // placed beforehand already open the word; nothing when no number of throws (up to `limit`)
    // ever does. A throw that can hit an unbroken cube breaks one; a merge breaks one within its
    // reach (the player sends letters where they free what the word needs).
    std::optional<int> FewestThrows(const TemplateTest& hasTemplate, int limit = 1 << 16) const;

    // The most throws that may go to waste, wherever they fall among the moves, with every cell
    // still opened by the last move; nothing when the level is lost even without waste.
    std::optional<int> ForgivenWaste(const TemplateTest& hasTemplate) const;

    // The most merges any goal character needs above the nearest letter that can climb to it (1
    // when each is one merge above a letter brought; 0 when every one is placed or frozen).
    int ChainLength(const TemplateTest& hasTemplate) const;

    // The characters of the sequence, each once, that the word never needs: were every throw of
    // one of them wasted, the word would open after as few throws as it does now.
    std::u16string Decoys(const TemplateTest& hasTemplate) const;

    // The goal characters that no throw, merge or placed letter can ever produce, each once, in
    // word order: an 'A' that nothing places, a letter below every letter the level brings.
    std::u16string UnreachableCharacters(const TemplateTest& hasTemplate) const;

    // How hard the level plays, about 0 to 10 and more: the share of the moves the word needs,
    // weighed against the waste it forgives, plus the chain, the decoys and the ice the word needs.
    // Nothing when the level cannot be won.
    std::optional<double> Difficulty(const TemplateTest& hasTemplate) const;

private:
    // The fewest throws with the throws of `skipped` characters wasted.
    std::optional<int> FewestWithout(const TemplateTest& hasTemplate, char16_t skipped, int limit) const;
};

}  // namespace jw::game

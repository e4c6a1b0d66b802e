#pragma once
// The card a level opens with: it says how to throw, and names a merge the level's own letters make.

#include <string>

#include "game/levels/ScreenActivator.h"

namespace jw::game {

class Level;

class StartScreen final : public ScreenActivator {
    JW_COMPONENT(StartScreen)

public:
    // The card's last line becomes the merge of the level's first letter ("A + A makes B"): the card
    // opens every level, and a merge of letters the player does not hold would mislead.
    void NameTheMergeOf(const Level& level);
    // `text` with its last line (after the last line break) replaced by the merge of `first`; as it
    // was without a line break or when `first` has no next letter.
    static std::string WithMergeOf(const std::string& text, char16_t first);
};

}  // namespace jw::game

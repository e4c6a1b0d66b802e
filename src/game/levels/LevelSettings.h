#pragma once
// The three values that define a level's puzzle: the goal word, the number of moves and the spawn
// sequence, as the designer typed them on the level template's root.

#include <string>

#include "engine/core/Component.h"

namespace jw::game {

class LevelSettings final : public Component {
    JW_COMPONENT(LevelSettings)
public:
    using CharArray = std::u16string;

    int MoveCount() const { return _moveCount; }
    CharArray GetSpawnSequence() const { return GetCharArray(_spawnSequence); }
    CharArray GetGoalWord() const { return GetCharArray(_goalWord); }

    // Spaces, then commas, then full stops are removed and the rest upper-cased; nothing else
    // changes, so hyphens, apostrophes and digits stay.
    static CharArray GetCharArray(const std::string& text);

    const std::string& goalWordText() const { return _goalWord; }
    const std::string& spawnSequenceText() const { return _spawnSequence; }

    void Reflect(FieldVisitor& v) override {
        v.Field("_goalWord", _goalWord);
        v.Field("_moveCount", _moveCount);
        v.Field("_spawnSequence", _spawnSequence);
    }

private:
    std::string _goalWord;
    int _moveCount = 10;
    std::string _spawnSequence;
};

}  // namespace jw::game

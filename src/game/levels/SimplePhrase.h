#pragma once
// The win screen's phrase, revealed one word per win: the words earned so far in capitals, the
// rest as "----". The phrase index ("Phrase_ID") is shared by every mechanic, the revealed word
// ("Mechanics_Phrase_" + mechanics number) is kept per mechanic.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/puzzle/Mechanic.h"

namespace jw::game {

class LevelManager;
class Word;

class SimplePhrase final : public Component {
    JW_COMPONENT(SimplePhrase)
public:
    static constexpr const char* kPlaceholder = "----";

    void ShowCurrentPhrase();
    void RenderPhrase();
    // Advances one word, or to the next phrase after its last word; follows a showing.
    void SaveData();

    // Only a space separates words: two in a row give an empty word between them.
    static std::vector<std::string> SplitWords(const std::string& phrase);

    const std::vector<std::string>& FormatedWords() const { return _formatedWords; }
    int CurrentPhraseID() const { return _currentPhraseID; }
    int CurrentPhraseLength() const { return _currentPhraseLength; }

    Ref<GameObject> lvlPhrase;

    void Reflect(FieldVisitor& v) override;

private:
    void ClearWords();
    void GetMechanicsID();

    Ref<Word> _word;
    Ref<LevelManager> _levelManager;
    std::vector<std::string> _formatedWords;
    int _currentPhraseID = 0;
    Mechanic _currentMechanicsID = Mechanic::None;
    int _currentPhraseLength = 0;
    bool _rendered = false;
};

}  // namespace jw::game

/*
 * Draws the current phrase as one label per word and moves the stored progress on.
 * ShowCurrentPhrase removes the old labels and reads the indexes from Prefs, then RenderPhrase
 * fills _formatedWords and clones the word template. SaveData counts against that list, so it
 * needs a rendering first.
 */
#include "game/levels/SimplePhrase.h"

#include <spdlog/spdlog.h>

#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/levels/TextCase.h"
#include "game/levels/Word.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game {

namespace {

constexpr const char* kPhraseKey = "Phrase_ID";
constexpr const char* kMechanicsPhraseKey = "Mechanics_Phrase_";

}  // namespace

std::vector<std::string> SimplePhrase::SplitWords(const std::string& phrase) {
    // Starts with one empty word, so back() always exists: "GO ON" gives "GO" and "ON", and an
    // empty phrase gives one empty word.
    std::vector<std::string> words(1);
    for (char c : phrase) {
        if (c == ' ') {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    return words;
}

// Only labels active now are found, so the container must be active when a phrase is shown.
void SimplePhrase::ClearWords() {
    for (Word* word : lvlPhrase->GetComponentsInChildren<Word>()) Destroy(&word->gameObject());
}

void SimplePhrase::GetMechanicsID() {
    // A scene without a mechanic leaves the last known one in place, so the progress key does not
    // change.
    if (const Mechanic mechanic = LetterHand::MechanicOf(scene()); mechanic != Mechanic::None)
        _currentMechanicsID = mechanic;
}

void SimplePhrase::ShowCurrentPhrase() {
    ClearWords();
    GetMechanicsID();
    if (!_levelManager) _levelManager = scene().FindObjectOfType<LevelManager>();
    const auto& prefs = storage::Prefs::Instance();
    _currentPhraseID = prefs.GetInt(kPhraseKey, 0);
    // After the last phrase the stored index runs past the list; showing starts over without
    // rewriting it.
    if (_currentPhraseID >= _levelManager->GetPhrasesCount() || _currentPhraseID < 0) _currentPhraseID = 0;
    _currentPhraseLength = prefs.GetInt(kMechanicsPhraseKey + std::to_string(StoredNumber(_currentMechanicsID)), 0);
    lvlPhrase->SetActive(true);
    RenderPhrase();
}

// Adds its labels to those already in the container; ShowCurrentPhrase clears the old ones
// beforehand.
void SimplePhrase::RenderPhrase() {
    const std::string& phrase = _levelManager->GetPhrases(_currentPhraseID);
    _formatedWords = SplitWords(phrase);
    _rendered = true;
    std::vector<GameObject*> clones;
    for (std::size_t j = 0; j < _formatedWords.size(); ++j)
        clones.push_back(&Instantiate(_word->gameObject(), &lvlPhrase->transform()));
    for (std::size_t j = 0; j < clones.size(); ++j) {
        Component& label = *Ref<Component>(TextLabel::First(*clones[j]));
        // The stored number is the index of the newest revealed word, not a count: at 0 the first
        // word already shows, at 2 the first three do.
        const bool revealed = static_cast<int>(j) <= _currentPhraseLength;
        TextLabel::SetText(label, revealed ? TextCase::UpperUtf8(_formatedWords[j]) : kPlaceholder);
    }
}

void SimplePhrase::SaveData() {
    // Without a showing there is no word list to count against; advancing anyway would skip a
    // phrase the player never saw.
    if (!_rendered) {
        spdlog::warn("SimplePhrase on '{}': no phrase has been shown yet, progress left as it is", gameObject().Path());
        return;
    }
    // With three words the number goes 0, 1, 2; the next step reaches 3, so it returns to 0 and
    // the phrase index rises by one.
    ++_currentPhraseLength;
    if (_currentPhraseLength >= static_cast<int>(_formatedWords.size())) {
        _currentPhraseLength = 0;
        ++_currentPhraseID;
    }
    auto& prefs = storage::Prefs::Instance();
    // Lives until the function returns, so both keys are set within the same batch.
    const storage::Prefs::Batch together(prefs);
    prefs.SetInt(kPhraseKey, _currentPhraseID);
    prefs.SetInt(kMechanicsPhraseKey + std::to_string(StoredNumber(_currentMechanicsID)), _currentPhraseLength);
}

void SimplePhrase::Reflect(FieldVisitor& v) {
    v.Field("lvlPhrase", lvlPhrase);
    v.Field("_word", _word);
}

}  // namespace jw::game

/*
 * Recolours the labels so that one at a time is lit, remembering its index so the next change can
 * dim it. Init has to fill the list first, because activation indexes into it.
 */
#include "game/puzzle/AlphabetPanel.h"

#include "engine/core/GameObject.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game {

void AlphabetPanel::Init() {
    // The labels among the panel's descendants, inactive ones too, in hierarchy order: index = grade.
    _letters.clear();
    for (Component* label : TextLabel::Below(gameObject())) {
        TextLabel::SetColor(*label, _notEnableColor);
        _letters.emplace_back(label);
    }
}

void AlphabetPanel::ActivateLetter(int letterID) {
    if (_currentActivateLetterID != -1)
        TextLabel::SetColor(*_letters.at(static_cast<std::size_t>(_currentActivateLetterID)), _notEnableColor);
    // Lit after the dimming, so activating the same letter twice leaves it lit.
    TextLabel::SetColor(*_letters.at(static_cast<std::size_t>(letterID)), _enableColor);
    _currentActivateLetterID = letterID;
}

void AlphabetPanel::HideLastLetter() {
    if (_currentActivateLetterID != -1)
        TextLabel::SetColor(*_letters.at(static_cast<std::size_t>(_currentActivateLetterID)), _notEnableColor);
    _currentActivateLetterID = -1;
}

}  // namespace jw::game

/*
 * Collects the panel's letter labels and keeps the active one highlighted, remembering its index
 * so that the next change can dim it again. Init has to run first, since the indices point into
 * the list it builds.
 */
#include "game/levels/AlphabetPanel.h"

#include "engine/core/GameObject.h"

namespace jw::game {

void AlphabetPanel::Init() {
    // The labels among the panel's descendants, inactive ones too, in hierarchy order: index = grade.
    _letters.clear();
    for (Transform* child : transform().children()) {
        for (ui::Text* label : child->gameObject().GetComponentsInChildren<ui::Text>(true)) {
            label->SetColor(_notEnableColor);
            _letters.emplace_back(label);
        }
    }
}

void AlphabetPanel::ActivateLetter(int letterID) {
    // -1 means no letter is lit. Dimming comes before lighting, so activating the same letter
    // again leaves it lit.
    if (_currentActivateLetterID != -1) _letters.at(static_cast<std::size_t>(_currentActivateLetterID))->SetColor(_notEnableColor);
    _letters.at(static_cast<std::size_t>(letterID))->SetColor(_enableColor);
    _currentActivateLetterID = letterID;
}

void AlphabetPanel::HideLastLetter() {
    if (_currentActivateLetterID != -1) _letters.at(static_cast<std::size_t>(_currentActivateLetterID))->SetColor(_notEnableColor);
    _currentActivateLetterID = -1;
}

}  // namespace jw::game

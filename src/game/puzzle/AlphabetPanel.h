#pragma once
// A strip of labels, one per letter grade in grade order, that shows which letter is coming: one
// label in the highlight colour, the others dim. The spawner drives it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class AlphabetPanel final : public Component {
    JW_COMPONENT(AlphabetPanel)
public:
    // true: the letter in hand is marked; false: the waiting letter.
    bool ShowThrowingLetter() const { return _showThrowingLetter; }

    void Init();
    // A grade beyond the last label throws after the old mark has been dimmed.
    void ActivateLetter(int letterID);
    void HideLastLetter();

    int CurrentActivateLetterID() const { return _currentActivateLetterID; }
    const std::vector<Ref<Component>>& Labels() const { return _letters; }

    void Reflect(FieldVisitor& v) override {
        v.Field("_showThrowingLetter", _showThrowingLetter);
        v.Field("_notEnableColor", _notEnableColor);
        v.Field("_enableColor", _enableColor);
    }

private:
    bool _showThrowingLetter = false;
    glm::vec4 _notEnableColor{1.0f, 1.0f, 1.0f, 0.35f};
    glm::vec4 _enableColor{1.0f};
    std::vector<Ref<Component>> _letters;
    int _currentActivateLetterID = -1;
};

}  // namespace jw::game

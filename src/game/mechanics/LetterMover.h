#pragma once
// The common ground of the four throwing mechanics: the letter in hand, the pointer position of the
// last handled frame, the two gates (active, pressed) and the feedback of every release. A scene
// holds exactly one mover, on the spawner's object; the press area forwards the player's pointer
// to it.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/puzzle/LetterHand.h"

namespace jw::game {

class AimLine;
class JellyCollisionHandler;
class JellyLetter;
class LetterSpawner;
class SpawnPoint;

// The rest of the game tells the mechanics apart through the hand's PlayedMechanic() instead of
// naming the concrete classes.
class LetterMover : public LetterHand {
public:
    // The base set-up; mechanics that override it call it first.
    void OnEnable() override;

    void SetCurrentLetter(JellyLetter* currentAimLetter) override;
    virtual void OnButtonDown() = 0;
    virtual void OnButton() = 0;
    // Every accepted release sounds and vibrates; the mechanics call this first in theirs.
    virtual void OnButtonUp();

    // Nothing else changes: a press in progress is not ended.
    void ChangeActiveState(bool state) { _isActive = state; }

    bool IsActive() const { return _isActive; }
    bool IsButtonDown() const { return _isButtonDown; }
    JellyLetter* CurrentLetter() const;

protected:
    // The engine's pointer, in screen pixels (x, y; z is 0), read fresh at each call.
    static glm::vec3 PointerPosition();
    // The press gate: active and holding a letter.
    bool CanPress() const;
    // The frame and release gate: active, pressed and holding a letter.
    bool CanHandle() const;
    // At least 0.00001 pixel away from _previousFramePosition.
    bool PointerMoved() const;
    // 75 pixels of pointer travel move the letter one world unit sideways, between the limits.
    void DragSideways();

    Ref<JellyCollisionHandler> _jellyCollisionHandler;
    Ref<AimLine> _aimLine;
    Ref<SpawnPoint> _spawnPoint;
    Ref<LetterSpawner> _letterSpawner;
    Ref<JellyLetter> _currentJellyLetter;
    glm::vec3 _previousFramePosition{0.0f};
    bool _isButtonDown = false;
    bool _isActive = false;
};

}  // namespace jw::game

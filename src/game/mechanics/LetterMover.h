#pragma once
// The common ground of the four throwing mechanics: the letter in hand, the pointer position of the
// last handled frame, the two gates (active, pressed) and the feedback of every release. A scene
// holds exactly one mover, on the spawner's object; the press area forwards the player's pointer
// to it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/puzzle/Mechanic.h"

namespace jw {
class Scene;
}

namespace jw::game {

class AimLine;
class JellyCollisionHandler;
class JellyLetter;
class LetterSpawner;
class SpawnPoint;

class LetterMover : public Component {
public:
    // Which mechanic this is. The rest of the game tells the mechanics apart through this instead
    // of naming the concrete classes.
    virtual Mechanic PlayedMechanic() const = 0;
    // The mechanic of the scene: the lowest-numbered one among its live movers, None when it has none.
    static Mechanic MechanicOf(const Scene& scene);
    // Whether a live mover of that mechanic is in the scene ("a FirstLetterMover exists").
    static bool ScenePlays(const Scene& scene, Mechanic mechanic);

    // The base set-up; mechanics that override it call it first.
    void OnEnable() override;

    virtual void SetCurrentLetter(JellyLetter* currentAimLetter);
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

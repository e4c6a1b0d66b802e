#pragma once
// What the puzzle asks of the player's hand, the mechanic's mover that stands above it: which
// mechanic plays the scene (a dropped letter and a thrown one behave apart), and taking the next
// letter when the spawner sends it to the aiming point. The movers implement it; the puzzle never
// names them.

#include "engine/core/Component.h"
#include "game/puzzle/Mechanic.h"

namespace jw {
class Scene;
}

namespace jw::game {

class JellyLetter;

class LetterHand : public Component {
public:
    // Which mechanic this hand plays.
    virtual Mechanic PlayedMechanic() const = 0;
    // The spawner hands the letter over as it sets out for the aiming point.
    virtual void SetCurrentLetter(JellyLetter* currentAimLetter) = 0;

    // The mechanic of the scene: the lowest-numbered one among its live hands, None when it has none.
    static Mechanic MechanicOf(const Scene& scene);
    // Whether a live hand of that mechanic is in the scene.
    static bool ScenePlays(const Scene& scene, Mechanic mechanic);
};

}  // namespace jw::game

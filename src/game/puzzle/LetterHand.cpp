/*
 * Answers mechanic questions by asking the scene's hands afresh on each call, so no result is kept
 * that could go stale when a hand comes or goes.
 */
#include "game/puzzle/LetterHand.h"

#include "engine/core/Scene.h"

namespace jw::game {

Mechanic LetterHand::MechanicOf(const Scene& scene) {
    Mechanic best = Mechanic::None;
    for (LetterHand* hand : scene.FindObjectsOfType<LetterHand>()) {
        const Mechanic m = hand->PlayedMechanic();
        // Hands numbered 3 and 2 give 2, whichever is found first.
        if (m != Mechanic::None && (best == Mechanic::None || StoredNumber(m) < StoredNumber(best))) best = m;
    }
    return best;
}

bool LetterHand::ScenePlays(const Scene& scene, Mechanic mechanic) {
    for (LetterHand* hand : scene.FindObjectsOfType<LetterHand>())
        if (hand->PlayedMechanic() == mechanic) return true;
    return false;
}

}  // namespace jw::game

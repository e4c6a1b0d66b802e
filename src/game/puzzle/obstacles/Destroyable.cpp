#include "game/puzzle/obstacles/Destroyable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/PlayHaptic.h"
#include "game/feedback/ShakeIt.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/obstacles/BreakParts.h"

namespace jw::game {

void Destroyable::Start() {
    _breakParts.clear();
    // The child search skips inactive objects: a broken look that starts hidden has no pieces.
    for (BreakParts* part : _broken->GetComponentsInChildren<BreakParts>()) _breakParts.emplace_back(part);
    _isFirstMechanics = LetterHand::ScenePlays(scene(), Mechanic::Drop);
}

void Destroyable::Break() {
    Transform& broken = _broken->transform();
    const Transform& intact = _unbroken->transform();
    broken.SetPosition(intact.position());
    broken.SetRotation(intact.rotation());
    _unbroken->SetActive(false);
    _broken->SetActive(true);
    // A second break after the pieces have shrunk away (2 s) finds them gone; the rest of the break
    // (the kind's feedback, an ice cube's letter) still follows.
    for (const Ref<BreakParts>& part : _breakParts)
        if (BreakParts* piece = part.Get()) piece->ActivateDestroying();
}

void Destroyable::PlayBreakFeedback(const char* sound) {
    AudioManager::instance->Play(sound, false);
    PlayHaptic::instance->PlayHapticPreset("MediumImpact");
    ShakeIt::instance->ShakeCamera(3.0f, 0.5f);
}

}  // namespace jw::game

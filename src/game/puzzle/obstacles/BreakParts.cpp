/*
 * Shrinks a piece at a steady rate, then destroys its object.
 */
#include "game/puzzle/obstacles/BreakParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/tween/Tween.h"

namespace jw::game {

void BreakParts::ActivateDestroying() {
    if (_isACtivate) return;
    _isACtivate = true;
    // Held as a Ref so that the callback can tell whether the piece still exists.
    Ref<GameObject> piece = &gameObject();
    tween::Scale(transform(), glm::vec3(0.1f), 2.0f).SetEase(tween::Ease::Linear).SetOwner(this).OnComplete([piece] {
        if (GameObject* go = piece.Get()) Destroy(go);
    });
}

}  // namespace jw::game

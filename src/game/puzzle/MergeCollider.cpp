/*
 * Adds a trigger sphere on enable, breaks the tagged obstacles that enter it and destroys its own
 * game object after one second.
 */
#include "game/puzzle/MergeCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/tween/Tween.h"
#include "game/puzzle/LetterParts.h"
#include "game/puzzle/obstacles/Destroyable.h"

namespace jw::game {

void MergeCollider::OnEnable() {
    _sphereCollider = letter_parts::AddTriggerSphere(gameObject(), kReach);
    // The timer holds a Ref, so an object already gone is skipped.
    Ref<GameObject> self = &gameObject();
    tween::Delay(1.0f, [self] {
        if (GameObject* go = self.Get()) Destroy(go);
    }).SetOwner(this);
}

void MergeCollider::OnTriggerEnter(Component& otherCollider) {
    GameObject& other = otherCollider.gameObject();
    if (!other.CompareTag("breakable")) return;
    if (Destroyable* d = other.GetComponentInParent<Destroyable>(true)) d->Break();
}

}  // namespace jw::game

#include "game/stage/VisibleWith.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace jw::game {

void VisibleWith::LateUpdate() {
    ui::CanvasGroup* group = GetComponent<ui::CanvasGroup>();
    if (!group) return;
    const GameObject* target = _target.Get();
    const bool shown = target && target->activeInHierarchy();
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
    group->SetInteractable(shown);
}

}  // namespace jw::game

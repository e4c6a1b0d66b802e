/*
 * Sets the CanvasGroup's alpha to 1 or 0 each frame from the time scale, overwriting whatever
 * value it had.
 */
#include "game/stage/HiddenWhilePaused.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace jw::game {

void HiddenWhilePaused::LateUpdate() {
    ui::CanvasGroup* group = GetComponent<ui::CanvasGroup>();
    if (!group) return;
    group->SetAlpha(Time::timeScale() > 0.0f ? 1.0f : 0.0f);
}

}  // namespace jw::game

/*
 * Runs an endless chain of tweens on the object's CanvasGroup: each finished fade starts the next
 * one, until disabling kills the fade in progress.
 */
#include "game/showcase/AlphaPulse.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace jw::game {

void AlphaPulse::OnEnable() { FadeTo(_lowest); }

void AlphaPulse::OnDisable() { _fade.Kill(); }

// The value just reached picks the next: the default 0.15 is below 0.5, so the fade turns to 1,
// and 1 leads back to _lowest.
void AlphaPulse::FadeTo(float alpha) {
    Ref<ui::CanvasGroup> group(GetComponent<ui::CanvasGroup>());
    if (!group) return;
    _fade.Kill();
    _fade = tween::Float([group] { return group ? group->alpha() : 0.0f; },
                         [group](float a) {
                             if (group) group.Get()->SetAlpha(a);
                         },
                         alpha, _seconds, group.Get())
                .SetEase(tween::Ease::InOutSine)
                .OnComplete([this, alpha] { FadeTo(alpha < 0.5f ? 1.0f : _lowest); })
                .SetOwner(this);
}

}  // namespace jw::game

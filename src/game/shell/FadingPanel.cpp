#include "game/shell/FadingPanel.h"

namespace jw::game {

void FadingPanel::FadeIn(float endValue, float duration) {
    Fade(endValue, duration, [this] { MakeInteractive(); });
}

void FadingPanel::FadeOut(float endValue, float duration) {
    Fade(endValue, duration, [this] { MakeInteractive(); });
}

// The running fade stops where it is, without its completion, and the new one starts from there.
void FadingPanel::Fade(float endValue, float duration, std::function<void()> onEnd) {
    fadeTween.Kill();
    Ref<ui::CanvasGroup> group = canvasGroup;
    ui::CanvasGroup& target = *group;
    fadeTween = tween::Float([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, endValue,
                             duration, &target)
                    .OnComplete(std::move(onEnd))
                    .SetOwner(this);
}

// Nothing turns these back off.
void FadingPanel::MakeInteractive() {
    canvasGroup->SetInteractable(true);
    canvasGroup->SetBlocksRaycasts(true);
}

void FadingPanel::OnDisable() { fadeTween.Kill(); }

}  // namespace jw::game

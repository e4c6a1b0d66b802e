#pragma once
// A canvas group whose alpha is tweened, laid behind tutorial hints and the rate-us panel. The end
// value decides the direction, not the operation's name; the last request always wins.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace jw::game {

class FadingPanel final : public Component {
    JW_COMPONENT(FadingPanel)

public:
    void FadeIn(float endValue, float duration);
    void FadeOut(float endValue, float duration);

    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v.Field("canvasGroup", canvasGroup); }

    Ref<ui::CanvasGroup> canvasGroup;
    tween::TweenHandle fadeTween;

private:
    void Fade(float endValue, float duration, std::function<void()> onEnd);
    void MakeInteractive();
};

}  // namespace jw::game

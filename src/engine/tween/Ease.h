#pragma once
// Easing curves: t in [0, 1] to progress (which may overshoot for back and elastic).

namespace jw::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce,
};

// Tweens ease out-quad unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace jw::tween

#include "game/shell/GestureDemo.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace jw::game {

// Each showing starts the stroke from its first end.
void GestureDemo::OnEnable() {
    _clock = 0.0f;
    _rect = GetComponent<ui::RectTransform>();
    if (_rect) _rect->SetAnchoredPosition(_from);
}

void GestureDemo::Update() {
    if (!_rect || _seconds <= 0.0f) return;
    _clock += Time::deltaTime();
    // 0 → 1 → 0 over two strokes, smoothed so the finger slows at both ends.
    const float phase = std::fmod(_clock / _seconds, 2.0f);
    const float t = phase <= 1.0f ? phase : 2.0f - phase;
    const float eased = t * t * (3.0f - 2.0f * t);
    _rect->SetAnchoredPosition(_from + (_to - _from) * eased);
}

}  // namespace jw::game

/*
 * Turns a followed pointer into a direction and moves the handle to match. A press starts the
 * following and may move the base, each move measures again through Track, and release or
 * disabling puts the direction back to zero. Whatever changes _following then calls
 * ShowIfFollowing, as visibility depends on it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace jw::ui {

glm::vec2 Joystick::DirectionFor(glm::vec2 offset, float radius, float deadZone) {
    if (!(radius > 0.0f)) return glm::vec2(0.0f);
    const glm::vec2 raw = offset / radius;
    const float length = glm::length(raw);
    // Past the dead zone the length is not rescaled: with radius 50 and dead zone 0.2, an offset
    // of 5 gives 0, 25 gives 0.5 and 100 gives 1.
    if (!std::isfinite(length) || length <= std::max(0.0f, deadZone)) return glm::vec2(0.0f);
    return length > 1.0f ? raw / length : raw;
}

void Joystick::Track(glm::vec2 pixel) {
    const Placement base = _base->placement();
    const Rect baseRect = base.canvasRect();
    const float radius = 0.5f * std::min(baseRect.width(), baseRect.height());
    // Pixels become canvas units first, since the base's rectangle is in those.
    const glm::vec2 offset = pixel / base.scaleFactor - baseRect.center();
    _direction = DirectionFor(offset, radius, _deadZone);

    if (RectTransform* handle = _handle.Get()) {
        // The handle shows the pointer inside the dead zone too, but never leaves the rim.
        glm::vec2 shown = radius > 0.0f ? offset / radius : glm::vec2(0.0f);
        const float length = glm::length(shown);
        if (length > 1.0f) shown /= length;
        const glm::vec2 point = baseRect.center() + shown * radius * _handleRange;
        handle->SetPivotScreenPosition(point * base.scaleFactor);
    }
}

void Joystick::CentreHandle() {
    RectTransform* handle = _handle.Get();
    RectTransform* base = _base.Get();
    if (!handle || !base) return;
    const Placement p = base->placement();
    handle->SetPivotScreenPosition(p.canvasRect().center() * p.scaleFactor);
}

void Joystick::Reset() {
    _direction = glm::vec2(0.0f);
    // The base moves first because CentreHandle reads its new placement.
    _base->SetPivotScreenPosition(Engine::Get().Service<input::Input>().pointerPosition());
    CentreHandle();
}

void Joystick::ShowIfFollowing() {
    RectTransform* base = _base.Get();
    if (!base) return;
    const bool shown = _following || !_floating;
    for (Graphic* g : base->gameObject().GetComponentsInChildren<Graphic>(true)) g->SetEnabled(shown);
}

void Joystick::OnFollowDown(const PointerEventData& data) {
    _following = true;
    // Moving the base before Track makes the press measure from the new spot: with a centred pivot
    // the direction starts at zero.
    if (_floating) _base->SetPivotScreenPosition(data.position);
    Track(data.position);
    ShowIfFollowing();
}

void Joystick::OnFollowMove(const PointerEventData& data) {
    if (_following) Track(data.position);
}

void Joystick::OnFollowUp(const PointerEventData&) {
    _following = false;
    _direction = glm::vec2(0.0f);
    CentreHandle();
    ShowIfFollowing();
}

void Joystick::OnEnable() { ShowIfFollowing(); }

void Joystick::OnDisable() {
    // With following off, later moves of the same press are ignored until a new press.
    _following = false;
    _direction = glm::vec2(0.0f);
    ShowIfFollowing();
}

}  // namespace jw::ui

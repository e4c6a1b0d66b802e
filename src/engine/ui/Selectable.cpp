/*
 * Keeps two pointer flags, down and inside, and works out the visible state from them each time it
 * is asked, so there is no stored state to fall out of step. The four pointer handlers set or
 * clear a flag and repaint through ApplyTint, which runs state(), TintFor() and targetGraphic() in
 * turn. LateUpdate repaints as well, for changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace jw::ui {

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
    // Tested first, so a control switched off in mid-press shows as disabled whatever the flags
    // say.
    if (!IsInteractable()) return State::Disabled;
    // Dragging off a held control shows Normal, since only the inside flag clears; dragging back
    // shows Pressed again.
    if (_pointerDown && _pointerInside) return State::Pressed;
    if (_pointerInside) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Selectable::TintFor(State s) const {
    switch (s) {
        case State::Highlighted:
            return _highlightedColor;
        case State::Pressed:
            return _pressedColor;
        case State::Disabled:
            return _disabledColor;
        case State::Normal:
            break;
    }
    return _normalColor;
}

Graphic* Selectable::targetGraphic() const {
    // Tests the stored id rather than the pointer, so a reference that was once set does not fall
    // back to this object's graphic. The result can be null, and callers check it.
    if (!_targetGraphic.Id()) return GetComponent<Graphic>();
    return _targetGraphic.Get();
}

// Once a frame rather than on each change: a canvas group above can change interactability
// without telling anyone.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic()) g->SetTint(TintFor(state()));
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled in mid-press does not come back still pressed or hovered.
    _pointerDown = false;
    _pointerInside = false;
    // Set directly, because state() reports Disabled for a component that is not active and
    // enabled, which would pick the disabled colour.
    if (Graphic* g = targetGraphic()) g->SetTint(_normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    EventSystem::Get().SetSelectedGameObject(&gameObject());
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not gated on IsInteractable, unlike the press, so a control switched off while held still
    // lets go.
    _pointerDown = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    ApplyTint();
}

}  // namespace jw::ui

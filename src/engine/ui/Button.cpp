#include "engine/ui/Button.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace jw::ui {

void Button::Awake() {
    // Say at load what a click would fail on, rather than only when the player finds it.
    for (const std::string& problem : _onClick.Problems())
        spdlog::warn("Button on '{}': _onClick.{}", gameObject().Path(), problem);
}

void Button::Press() {
    if (!IsInteractable()) return;
    _onClick.Invoke(this);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace jw::ui

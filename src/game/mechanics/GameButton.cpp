/*
 * Turns press, hold and release notifications into calls on the mover found on enable; the mover's
 * own gates decide whether a call has any effect.
 */
#include "game/mechanics/GameButton.h"

#include "engine/core/Scene.h"
#include "game/mechanics/LetterMover.h"

namespace jw::game {

void GameButton::OnEnable() { _letterMover = scene().FindObjectOfType<LetterMover>(); }

void GameButton::OnPointerDown(const ui::PointerEventData&) { _letterMover->OnButtonDown(); }

void GameButton::OnPointerUp(const ui::PointerEventData&) { _letterMover->OnButtonUp(); }

void GameButton::OnUpdateSelected(const ui::PointerEventData&) { _letterMover->OnButton(); }

}  // namespace jw::game

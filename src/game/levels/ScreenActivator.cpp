/*
 * Shows or hides a panel by switching its game object's active state.
 */
#include "game/levels/ScreenActivator.h"

#include "engine/core/GameObject.h"

namespace jw::game {

void ScreenActivator::ShowScreen() { gameObject().SetActive(true); }

void ScreenActivator::HideScreen() { gameObject().SetActive(false); }

}  // namespace jw::game

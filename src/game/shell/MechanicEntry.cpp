/*
 * Finds the scene's name in the engine's build list; whether the button can be pressed, what its
 * label reads and whether it opens all follow from that lookup.
 */
#include "game/shell/MechanicEntry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/levels/LevelManager.h"
#include "game/shell/MechanicsPicker.h"

namespace jw::game {

int MechanicEntry::SceneIndex() const {
    const auto& list = Engine::Get().scenes().buildList();
    // The whole string must match the build list's entry.
    const auto it = std::find(list.begin(), list.end(), _scene);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void MechanicEntry::Start() {
    const bool available = SceneIndex() >= 0;
    if (auto* button = GetComponent<ui::Button>()) button->SetInteractable(available);
    if (!_level) return;
    // With no saved number the label reads "LEVEL 1".
    const int level = storage::Prefs::Instance().GetInt(LevelManager::GlobalLevelKey(_mechanics), 1);
    _level->SetText(available ? "LEVEL " + std::to_string(level) : "SOON");
}

void MechanicEntry::Open() {
    const int index = SceneIndex();
    // Checked again because Open is also callable by name.
    if (index < 0) return;
    _picker->LoadScene(index);
}

}  // namespace jw::game

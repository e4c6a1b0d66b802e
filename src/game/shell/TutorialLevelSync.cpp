/*
 * Looks up the LevelManager on each call and stores its GlobalLevelID in Prefs, throwing before
 * anything is written when the scene has none.
 */
#include "game/shell/TutorialLevelSync.h"

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelManager.h"

namespace jw::game {

void TutorialLevelSync::CopyLevel() {
    auto* manager = scene().FindObjectOfType<LevelManager>();
    if (!manager) throw MissingReferenceError("no active LevelManager in the scene to read the level number from");
    storage::Prefs::Instance().SetInt(kKey, manager->GlobalLevelID());
}

}  // namespace jw::game

/*
 * Installing comes down to one call that hands the engine to SceneFile.
 */
#include "engine/assets/AssetsModule.h"

#include "engine/assets/SceneFile.h"

namespace jw::assets {

void Install(Engine& engine) { SceneFile::UseAsSceneLoader(engine); }

}  // namespace jw::assets

#pragma once
// Installs the assets module into an engine: scene files become the scene manager's loader and
// the build list is read from content/scenes/build.json (a missing or bad list is logged and left
// empty).

namespace jw {
class Engine;
}

namespace jw::assets {

void Install(Engine& engine);

}  // namespace jw::assets

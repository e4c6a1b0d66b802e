#pragma once
// Installs the render module into an engine: its component types for scene files, and providers
// for its asset kinds (shaders, materials, fonts, textures) so "asset:material/jelly_ff3355" just
// works.

namespace jw {
class Engine;
}
namespace jw::assets {
class AssetRegistry;
}

namespace jw::render {

void Install(Engine& engine);

// The asset providers alone, for code that resolves render assets without an engine.
// Shaders by built-in name ("Jelly/Lit", "Jelly/SeeThrough", "Jelly/ClosedCell", "Unlit").
// Materials by "<model>" or "<model>_<rrggbb>[aa]", model one of jelly, seethrough, closedcell,
// unlit. Fonts "bold", "regular" or a file under the content folder's fonts/. Textures: a PNG
// under the content folder's textures/, by name without the extension.
void RegisterRenderAssets(assets::AssetRegistry& registry);

}  // namespace jw::render

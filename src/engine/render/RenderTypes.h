#pragma once
// What the render module offers scene files: its component types, and providers for its asset
// kinds (shaders, materials, fonts, textures) so "asset:material/jelly_ff3355" just works.

namespace jw {
class ComponentRegistry;
}
namespace jw::assets {
class AssetRegistry;
}

namespace jw::render {

void RegisterRenderTypes(ComponentRegistry& registry);

// Shaders by built-in name ("Jelly/Lit", "Jelly/SeeThrough", "Jelly/ClosedCell", "Unlit").
// Materials by "<model>" or "<model>_<rrggbb>[aa]", model one of jelly, seethrough, closedcell,
// unlit. Fonts "bold", "regular" or a file under the content folder's fonts/. Textures: a PNG
// under the content folder's textures/, by name without the extension.
void RegisterRenderAssets(assets::AssetRegistry& registry);

}  // namespace jw::render

#include "game/puzzle/LetterAssets.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/glyphs/GlyphLibrary.h"

namespace jw::game {

const glyphs::GlyphLibrary& LetterAssets::Library() {
    // One per process: every engine of a test run shares the same meshes, so a mesh stays one
    // letter's identity from the first scene to the last.
    static const glyphs::GlyphLibrary library;
    return library;
}

void LetterAssets::Register(assets::AssetRegistry& registry) {
    const glyphs::GlyphLibrary& library = Library();
    for (char c : glyphs::GlyphLibrary::Characters()) {
        if (!library.Has(c)) continue;
        registry.RegisterRaw(kMeshKind, AssetName(c), std::const_pointer_cast<MeshData>(library.Mesh(c)));
        registry.RegisterRaw(kBlueprintKind, AssetName(c),
                             std::const_pointer_cast<softbody::ParticleBlueprint>(library.Blueprint(c)));
    }
}

}  // namespace jw::game

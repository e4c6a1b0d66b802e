#pragma once
// Letter meshes and blueprints cut once per process, under "asset:mesh/letter_<C>" and
// "asset:blueprint/letter_<C>". The game's templates name the engine's own per-engine glyph assets
// ("asset:mesh/glyph_<C>", app/EngineSetup); this older registry stays only for the flow tests that
// still build letters from it, and goes with SoftBodyStandIn.

#include <memory>
#include <string>

#include "engine/core/MeshData.h"
#include "engine/softbody/ParticleBlueprint.h"

namespace jw::assets {
class AssetRegistry;
}

namespace jw::glyphs {
class GlyphLibrary;
}

namespace jw::game {

class LetterAssets {
public:
    LetterAssets() = delete;

    static constexpr const char* kMeshKind = "mesh";
    static constexpr const char* kBlueprintKind = "blueprint";
    static std::string AssetName(char character) { return std::string("letter_") + character; }

    // Built on first use; throws when the font cannot be read.
    static const glyphs::GlyphLibrary& Library();
    // Registers every character's mesh and blueprint under its asset name.
    static void Register(assets::AssetRegistry& registry);
};

}  // namespace jw::game

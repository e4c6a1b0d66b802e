#pragma once
// The letters' shared assets, cut once per process from the font: a mesh and a particle blueprint
// per character, registered as "asset:mesh/letter_<C>" and "asset:blueprint/letter_<C>" (C is 'A'
// to 'Z' or '0' to '9'), so the letter templates can name them. A soft body finds its blueprint
// from the very mesh its renderer shows.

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

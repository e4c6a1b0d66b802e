#pragma once
// The letter assets of the game, A-Z and 0-9, cut from one font when the library is made: a
// closed mesh and a soft-body blueprint per character. Each character has exactly one mesh
// object, shared by every caller and by its blueprint, so "same grade" is "same mesh pointer".
//
// Frame of every asset: x right, y up, z forward (left-handed); the front face looks towards -z.
// By default the origin is the particles' centre of mass (GlyphSettings::origin); the mesh box
// is then off centre for lopsided letters (L by 0.18, T by 0.14), so centre a letter in a slot
// by its mesh bounds. A blueprint's clusters are local ones first, the whole body last.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MeshData.h"
#include "engine/glyphs/GlyphSettings.h"
#include "engine/softbody/ParticleBlueprint.h"

namespace jw::glyphs {

inline constexpr std::string_view kGlyphCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

class GlyphLibrary {
public:
    // Builds all characters. Throws std::invalid_argument naming a setting out of range, and
    // std::runtime_error naming the font file when it cannot be read. A character the font
    // cannot give is left out (logged); Has() then answers false.
    explicit GlyphLibrary(GlyphSettings settings = {});

    static constexpr std::string_view Characters() { return kGlyphCharacters; }

    // Lower-case letters answer for their capitals.
    bool Has(char c) const;
    // Throw std::out_of_range naming the character when it is not in the library.
    std::shared_ptr<const MeshData> Mesh(char c) const;
    std::shared_ptr<const softbody::ParticleBlueprint> Blueprint(char c) const;

    std::size_t Count() const;
    double buildMilliseconds() const { return _buildMs; }
    const GlyphSettings& settings() const { return _settings; }
    // One line of key=value figures: count, build time, particle and vertex counts.
    std::string Summary() const;

private:
    struct Entry {
        std::shared_ptr<const MeshData> mesh;
        std::shared_ptr<const softbody::ParticleBlueprint> blueprint;
    };
    const Entry* Find(char c) const;
    const Entry& At(char c) const;

    GlyphSettings _settings;
    std::array<Entry, kGlyphCharacters.size()> _entries;
    double _buildMs = 0.0;
};

}  // namespace jw::glyphs

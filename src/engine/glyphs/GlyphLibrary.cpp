/*
 * Builds a mesh and a soft-body blueprint for each supported character while the library is
 * constructed, then answers lookups from the finished table. The constructor checks the settings,
 * derives one scale from the height of 'H', and takes each character through outline, particle
 * lattice, mesh and blueprint in turn. A character's slot in `_entries` is its position in
 * `Characters()`, and a slot with a null mesh means the character was left out. The lookups go
 * through `Find`, and nothing changes the table after construction.
 */
#include "engine/glyphs/GlyphLibrary.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/glyphs/FontFile.h"
#include "engine/glyphs/GlyphBlueprintBuilder.h"
#include "engine/glyphs/GlyphMeshBuilder.h"
#include "engine/glyphs/ParticleLattice.h"

namespace jw::glyphs {
namespace {

// Folds lower case to upper, then uses the position in `Characters()` as the slot: 'b' gives 1,
// '7' gives 26 + 7 = 33, and '?' gives -1.
int IndexOf(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const auto at = GlyphLibrary::Characters().find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

// Settings out of these ranges would build nothing useful, or take minutes and gigabytes (a
// lattice spacing near zero), so they are refused by name.
void CheckSettings(const GlyphSettings& s) {
    auto check = [](const char* field, float value, float lo, float hi) {
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(value >= lo && value <= hi)) {
            throw std::invalid_argument(
                fmt::format("glyph settings: {} is {}, expected {} to {}", field, value, lo, hi));
        }
    };
    check("capHeight", s.capHeight, 1e-3f, 1e3f);
    // The length limits below scale with the cap height, which is why it is checked first: at a
    // cap height of 2, `particleSpacing` may run from 0.06 to 2.
    const float unit = s.capHeight;
    check("depth", s.depth, 0.02f * unit, 5.0f * unit);
    // Two bevels of at most 0.45 of the depth leave at least a tenth of it as straight wall.
    check("bevel", s.bevel, 0.0f, 0.45f * s.depth);
    check("bevelSegments", float(s.bevelSegments), 1.0f, 16.0f);
    check("flatness", s.flatness, 1e-4f * unit, 0.05f * unit);
    check("cornerAngle", s.cornerAngle, 1.0f, 90.0f);
    check("meshEdge", s.meshEdge, 0.01f * unit, 10.0f * unit);
    check("particleSpacing", s.particleSpacing, 0.03f * unit, unit);
    check("letterMass", s.letterMass, 1e-6f, 1e6f);
    check("clusterRadius", s.clusterRadius, 1.0f, 5.0f);
}

}  // namespace

GlyphLibrary::GlyphLibrary(GlyphSettings settings) : _settings(std::move(settings)) {
    CheckSettings(_settings);
    const auto start = std::chrono::steady_clock::now();
    const FontFile font(_settings.fontPath);
    const float capUnits = font.GlyphHeight('H');
    // Every character is scaled by this height, so a failure here ends construction instead of
    // skipping one letter; it also keeps the division below from dividing by zero.
    if (capUnits <= 0.0f)
        throw std::runtime_error("font '" + _settings.fontPath + "': no outline for 'H' to measure the cap height");
    const float scale = _settings.capHeight / capUnits;

    for (std::size_t i = 0; i < Characters().size(); ++i) {
        const char c = Characters()[i];
        const std::string name = fmt::format("glyph_{}", c);
        // A failure costs only this character: its entry is assigned as the last step, so it stays
        // empty and the loop goes on.
        try {
            if (!font.HasGlyph(char32_t(c))) throw std::runtime_error("the font has no glyph for it");
            // Order matters: the particles may decide the origin (their centre of mass), and the
            // mesh is built from the outline already moved there, so that both share one frame.
            // The box of the outline is the box of the mesh (the rim only ever shrinks it).
            Outline outline = font.GlyphOutline(char32_t(c), scale, _settings.flatness, _settings.cornerAngle);
            outline.Orient();
            outline.Translate(-0.5f * (outline.Min() + outline.Max()));
            const ParticleLattice lattice(outline, _settings);
            if (lattice.positions().size() < 4) throw std::runtime_error("too thin to hold soft-body particles");
            glm::vec3 centre(0.0f);
            // With any other origin `centre` stays zero, and the middle of the outline's box
            // remains the origin.
            if (_settings.origin == GlyphOrigin::CentreOfMass) {
                for (const auto& p : lattice.positions()) centre += p;
                centre /= float(lattice.positions().size());
            }
            // Only x and y can move the flat outline; the mesh is laid out evenly about z = 0, so
            // the shared frame relies on the particles' mean z being zero.
            outline.Translate(-glm::vec2(centre));
            std::vector<glm::vec3> particles = lattice.positions();
            for (auto& p : particles) p -= centre;

            auto mesh = std::make_shared<const MeshData>(GlyphMeshBuilder::Build(outline, _settings, name));
            auto blueprint = std::make_shared<const softbody::ParticleBlueprint>(GlyphBlueprintBuilder::Build(
                particles, lattice.cells(), lattice.spacing(), outline, mesh, _settings, name));
            // Moved only now, because the blueprint had to receive the same mesh pointer first.
            // Both pointers are set together, so testing the mesh is enough elsewhere.
            _entries[i] = {std::move(mesh), std::move(blueprint)};
        } catch (const std::exception& e) {
            spdlog::error("glyphs: '{}' from font '{}' left out: {}", c, _settings.fontPath, e.what());
        }
    }
    // Must be set before `Summary()`, which prints it.
    _buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    spdlog::debug("{}", Summary());
}

// Gives null both for an unsupported character and for one whose build failed.
const GlyphLibrary::Entry* GlyphLibrary::Find(char c) const {
    const int i = IndexOf(c);
    if (i < 0 || !_entries[std::size_t(i)].mesh) return nullptr;
    return &_entries[std::size_t(i)];
}

const GlyphLibrary::Entry& GlyphLibrary::At(char c) const {
    if (const Entry* e = Find(c)) return *e;
    throw std::out_of_range(fmt::format("glyph library: no letter asset for character {:?}", std::string(1, c)));
}

bool GlyphLibrary::Has(char c) const { return Find(c) != nullptr; }

std::shared_ptr<const MeshData> GlyphLibrary::Mesh(char c) const { return At(c).mesh; }

std::shared_ptr<const softbody::ParticleBlueprint> GlyphLibrary::Blueprint(char c) const { return At(c).blueprint; }

std::size_t GlyphLibrary::Count() const {
    return std::size_t(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.mesh != nullptr; }));
}

// The first filled entry seeds the minima and maxima, so empty slots never pull a minimum to zero;
// with no entries all figures stay 0.
std::string GlyphLibrary::Summary() const {
    std::size_t minParticles = 0, maxParticles = 0, minVerts = 0, maxVerts = 0, particles = 0;
    bool first = true;
    for (const auto& e : _entries) {
        if (!e.mesh) continue;
        const std::size_t n = e.blueprint->restPositions.size();
        const std::size_t v = e.mesh->positions.size();
        minParticles = first ? n : std::min(minParticles, n);
        maxParticles = first ? n : std::max(maxParticles, n);
        minVerts = first ? v : std::min(minVerts, v);
        maxVerts = first ? v : std::max(maxVerts, v);
        particles += n;
        first = false;
    }
    return fmt::format(
        "glyphs count={} ms={:.1f} particles_min={} particles_max={} particles_total={} verts_min={} verts_max={}",
        Count(), _buildMs, minParticles, maxParticles, particles, minVerts, maxVerts);
}

}  // namespace jw::glyphs

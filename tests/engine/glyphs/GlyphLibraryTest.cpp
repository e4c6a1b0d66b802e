// Handing out the letter assets: one shared object per character, clear errors otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "SharedLibrary.h"

namespace jw::glyphs::test {
namespace {

// Comparing the returned pointers, not the contents, shows that repeated calls share one object
// and that a blueprint refers to the very mesh the library hands out.
TEST(GlyphLibrary, HandsOutOneSharedMeshAndBlueprintPerCharacter) {
    const GlyphLibrary& library = SharedLibrary();
    EXPECT_EQ(library.Count(), 36u);
    std::set<const MeshData*> meshes;
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(std::string(1, c));
        EXPECT_EQ(library.Mesh(c), library.Mesh(c));
        EXPECT_EQ(library.Blueprint(c), library.Blueprint(c));
        EXPECT_EQ(library.Blueprint(c)->mesh, library.Mesh(c));
        // Collects addresses in a set, so a mesh used for two characters would leave fewer than 36
        // entries.
        meshes.insert(library.Mesh(c).get());
    }
    EXPECT_EQ(meshes.size(), 36u) << "two characters share a mesh";
    // Lower case finds the same asset as upper case.
    EXPECT_EQ(library.Mesh('q'), library.Mesh('Q'));
    EXPECT_EQ(library.Mesh('A')->name, "glyph_A");
}

TEST(GlyphLibrary, OriginAtTheBoundsCentreKeepsMeshAndParticlesTogether) {
    GlyphSettings settings;
    settings.origin = GlyphOrigin::BoundsCentre;
    const GlyphLibrary boxed(settings);
    for (char c : std::string("LT7")) {
        SCOPED_TRACE(std::string(1, c));
        const MeshData& mesh = *boxed.Mesh(c);
        // The midpoint of the box must be the origin.
        EXPECT_LT(glm::length(0.5f * (mesh.boundsMin + mesh.boundsMax)), 1e-4f);
        // Same letter, other origin: the particles moved with the mesh, not on their own.
        const auto& a = *boxed.Blueprint(c);
        const auto& b = *SharedLibrary().Blueprint(c);
        ASSERT_EQ(a.restPositions.size(), b.restPositions.size());
        // One particle gives the offset between the two origins. Taking it off the mesh's lower
        // bound and off each particle must then land on the shared library's values; a mesh moved
        // without its particles would fail one of these.
        const glm::vec3 shift = a.restPositions[0] - b.restPositions[0];
        EXPECT_GT(glm::length(shift), 0.05f) << "a lopsided letter's two origins differ";
        EXPECT_LT(glm::distance(mesh.boundsMin - shift, SharedLibrary().Mesh(c)->boundsMin), 1e-4f);
        for (std::size_t p = 0; p < a.restPositions.size(); ++p) {
            EXPECT_LT(glm::distance(a.restPositions[p] - shift, b.restPositions[p]), 1e-4f);
        }
    }
}

TEST(GlyphLibrary, UnknownCharactersAreRefusedByName) {
    const GlyphLibrary& library = SharedLibrary();
    // The last character is outside ASCII and is negative where char is signed, so it also tries a
    // lookup that might index by the raw value.
    for (char c : std::string("?! \xE9")) {
        EXPECT_FALSE(library.Has(c));
        EXPECT_THROW(library.Mesh(c), std::out_of_range);
        EXPECT_THROW(library.Blueprint(c), std::out_of_range);
    }
    // EXPECT_THROW cannot look at the message, so a try block checks that it names the character.
    try {
        library.Mesh('#');
        FAIL();
    } catch (const std::out_of_range& e) { EXPECT_NE(std::string(e.what()).find("#"), std::string::npos) << e.what(); }
}

TEST(GlyphLibrary, AMissingOrBrokenFontFileIsRefusedWithItsNameInTheError) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("glyph-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ifstream realFont(GlyphSettings{}.fontPath, std::ios::binary);
    const std::string real((std::istreambuf_iterator<char>(realFont)), std::istreambuf_iterator<char>());
    // The cases below cut the real font at 4096 bytes, which only truncates it if it is longer
    // than that.
    ASSERT_GT(real.size(), 4096u);
    struct Case {
        const char* file;
        std::string bytes;
        bool create;
    };
    // The last case swaps the first four bytes for OTTO, the tag of OpenType fonts with CFF
    // outlines, and keeps the length at 4096 bytes.
    const Case cases[] = {
        {"missing.ttf", "", false},
        {"empty.ttf", "", true},
        {"junk.ttf", std::string(4096, 'x'), true},
        {"truncated.ttf", real.substr(0, 4096), true},  // directory intact, tables cut off
        {"cff.otf", "OTTO" + real.substr(4, 4092), true},
    };
    for (const Case& k : cases) {
        const std::string path = (dir / k.file).string();
        SCOPED_TRACE(path);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the library opens the path. The missing case skips this.
        if (k.create) std::ofstream(path, std::ios::binary) << k.bytes;
        GlyphSettings settings;
        settings.fontPath = path;
        try {
            const GlyphLibrary library(settings);
            FAIL() << "built from a file that is not a usable font";
        } catch (const std::runtime_error& e) {
            // The full path must appear in the message, not just a general failure.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(GlyphLibrary, SettingsOutOfRangeAreRefusedByName) {
    struct Case {
        const char* field;
        void (*spoil)(GlyphSettings&);
    };
    // Each entry spoils one field, and its name must turn up in the error. The NaN case matters
    // because ordinary comparisons with NaN are false, so a test such as "value <= 0" would let it
    // through.
    const Case cases[] = {
        {"particleSpacing", [](GlyphSettings& s) { s.particleSpacing = 0.0f; }},
        {"depth", [](GlyphSettings& s) { s.depth = -1.0f; }},
        {"bevel", [](GlyphSettings& s) { s.bevel = s.depth; }},
        {"bevelSegments", [](GlyphSettings& s) { s.bevelSegments = 0; }},
        {"flatness", [](GlyphSettings& s) { s.flatness = std::numeric_limits<float>::quiet_NaN(); }},
        {"meshEdge", [](GlyphSettings& s) { s.meshEdge = 0.0f; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        // Fresh defaults for each case, so only the field under test is wrong.
        GlyphSettings settings;
        k.spoil(settings);
        try {
            const GlyphLibrary library(settings);
            FAIL() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(k.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace jw::glyphs::test

// Handing out the letter assets: one shared object per character, clear errors otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "SharedLibrary.h"

namespace jw::glyphs::test {
namespace {

// The expected count is 36, and the loop over Characters checks each one, so a mesh or blueprint
// that differs between two calls shows up under its own character.
TEST(GlyphLibrary, HandsOutOneSharedMeshAndBlueprintPerCharacter) {
    const GlyphLibrary& library = SharedLibrary();
    EXPECT_EQ(library.Count(), 36u);
    std::set<const MeshData*> meshes;
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(std::string(1, c));
        // Pointers are compared, not contents: a library that built a fresh mesh on each call
        // would fail here.
        EXPECT_EQ(library.Mesh(c), library.Mesh(c));
        EXPECT_EQ(library.Blueprint(c), library.Blueprint(c));
        EXPECT_EQ(library.Blueprint(c)->mesh, library.Mesh(c));
        // The set drops duplicates, so its size falls below 36 as soon as two characters hand out
        // the same mesh.
        meshes.insert(library.Mesh(c).get());
    }
    EXPECT_EQ(meshes.size(), 36u) << "two characters share a mesh";
    EXPECT_EQ(library.Mesh('q'), library.Mesh('Q'));
    EXPECT_EQ(library.Mesh('A')->name, "glyph_A");
}

TEST(GlyphLibrary, UnknownCharactersAreRefusedByName) {
    const GlyphLibrary& library = SharedLibrary();
    // The last one, byte 0xE9, is negative where char is signed, so a lookup that used the raw
    // char as an index would land outside its table.
    for (char c : std::string("?! \xE9")) {
        EXPECT_FALSE(library.Has(c));
        EXPECT_THROW(library.Mesh(c), std::out_of_range);
        EXPECT_THROW(library.Blueprint(c), std::out_of_range);
    }
    try {
        library.Mesh('#');
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("#"), std::string::npos) << e.what();
    }
}

TEST(GlyphLibrary, AMissingOrBrokenFontFileIsNamedInTheError) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("glyph-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto missing = (dir / "missing.ttf").string();
    const auto junk = (dir / "junk.ttf").string();
    const auto empty = (dir / "empty.ttf").string();
    std::ofstream(junk) << std::string(4096, 'x');
    // The braces matter: with parentheses this would declare a variable called empty instead of
    // creating the file.
    std::ofstream{empty};
    for (const auto& path : {missing, junk, empty}) {
        SCOPED_TRACE(path);
        GlyphSettings settings;
        settings.fontPath = path;
        try {
            const GlyphLibrary library(settings);
            FAIL() << "built from a file that is not a font";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jw::glyphs::test

// The letter meshes: closed, outward, one unit tall, centred, with their counters open.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MeshProbe.h"
#include "SharedLibrary.h"

namespace jw::glyphs::test {
namespace {

std::string Name(char c) { return std::string(1, c); }

TEST(GlyphMesh, EveryCharacterIsAClosedOutwardSolidOfTheRightSize) {
    const GlyphLibrary& library = SharedLibrary();
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(Name(c));
        ASSERT_TRUE(library.Has(c));
        const MeshData& mesh = *library.Mesh(c);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        const MeshProbe probe(mesh);
        std::string why;
        EXPECT_TRUE(probe.Watertight(&why)) << why;

        const glm::vec3 size = mesh.boundsMax - mesh.boundsMin;
        const double volume = probe.SignedVolume();
        EXPECT_GT(volume, 0.25 * size.x * size.y * size.z) << "inside out or hollow";
        EXPECT_LT(volume, size.x * size.y * size.z);
        EXPECT_NEAR(size.z, library.settings().depth, 1e-4f);
        EXPECT_GE(size.y, 0.99f);  // descenders (J, Q) and overshoots make some taller
        EXPECT_LE(size.y, 1.3f);
        // The origin is the centre of mass, the point the soft body's transform follows; a
        // letter shown as a plain mesh must not jump away from where its particles were.
        EXPECT_LT(glm::length(probe.Centroid()), 0.02);
        EXPECT_NEAR(0.5f * (mesh.boundsMin.z + mesh.boundsMax.z), 0.0f, 1e-5f);
        EXPECT_NEAR(mesh.boundsMin.z, -0.5f * library.settings().depth, 1e-4f) << "front face at -z";
    }
    const glm::vec3 h = library.Mesh('H')->boundsMax - library.Mesh('H')->boundsMin;
    EXPECT_NEAR(h.y, 1.0f, 1e-3f) << "cap height is the unit";
}

TEST(GlyphMesh, StoredNormalsAgreeWithTheTrianglesAroundThem) {
    // A vertex normal that disagrees with its faces shades the letter inside out there.
    const GlyphLibrary& library = SharedLibrary();
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(Name(c));
        const MeshData& mesh = *library.Mesh(c);
        std::vector<glm::vec3> faceSum(mesh.positions.size(), glm::vec3(0.0f));
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto a = mesh.indices[t], b = mesh.indices[t + 1], d = mesh.indices[t + 2];
            const glm::vec3 n =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[d] - mesh.positions[a]);
            faceSum[a] += n;
            faceSum[b] += n;
            faceSum[d] += n;
        }
        int disagreeing = 0;
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-4f);
            if (glm::dot(glm::normalize(faceSum[v]), mesh.normals[v]) < 0.5f) ++disagreeing;
        }
        EXPECT_EQ(disagreeing, 0);
    }
}

TEST(GlyphMesh, FrontFaceIsFlatAndLooksTowardsMinusZ) {
    const MeshData& mesh = *SharedLibrary().Mesh('I');
    int front = 0;
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        if (mesh.positions[v].z < mesh.boundsMin.z + 1e-5f) {
            ++front;
            EXPECT_NEAR(mesh.normals[v].z, -1.0f, 1e-5f);
        }
    }
    EXPECT_GE(front, 4);
}

TEST(GlyphMesh, CountersGoRightThroughTheLetter) {
    // Genus of the surface = number of closed counters of a one-piece letter.
    const std::map<char, int> counters = {{'A', 1}, {'B', 2}, {'D', 1}, {'O', 1}, {'P', 1}, {'Q', 1},
                                          {'R', 1}, {'0', 1}, {'4', 1}, {'6', 1}, {'8', 2}, {'9', 1}};
    for (char c : GlyphLibrary::Characters()) {
        SCOPED_TRACE(Name(c));
        const auto it = counters.find(c);
        EXPECT_EQ(MeshProbe(*SharedLibrary().Mesh(c)).Genus(), it == counters.end() ? 0 : it->second);
    }
}

TEST(GlyphMesh, PointsInCountersAreOutsideAndPointsInStrokesInside) {
    struct Case {
        char c;
        glm::vec2 at;
        bool inside;
        const char* where;
    };
    // Positions relative to the bounds: (0,0) bottom left, (1,1) top right of the letter.
    const Case cases[] = {
        {'O', {0.5f, 0.5f}, false, "counter of O"},
        {'O', {0.06f, 0.5f}, true, "left bowl of O"},
        {'0', {0.5f, 0.5f}, false, "counter of 0"},
        {'D', {0.45f, 0.5f}, false, "counter of D"},
        {'B', {0.4f, 0.75f}, false, "upper counter of B"},
        {'B', {0.4f, 0.27f}, false, "lower counter of B"},
        {'B', {0.1f, 0.5f}, true, "stem of B"},
        {'8', {0.5f, 0.5f}, true, "waist of 8"},
        {'H', {0.5f, 0.8f}, false, "gap above the bar of H"},
        {'H', {0.5f, 0.5f}, true, "bar of H"},
        {'I', {0.5f, 0.5f}, true, "stem of I"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        const MeshData& mesh = *SharedLibrary().Mesh(k.c);
        const glm::vec2 lo(mesh.boundsMin), hi(mesh.boundsMax);
        const glm::vec2 p = lo + k.at * (hi - lo);
        EXPECT_EQ(MeshProbe(mesh).Contains(glm::vec3(p, 0.0f)), k.inside);
        EXPECT_EQ(MeshProbe(mesh).Contains(glm::vec3(p, 0.2f)), k.inside) << "near the back face";
    }
}

}  // namespace
}  // namespace jw::glyphs::test

// The neighbour search finds every close pair of particles of different groups exactly once, and
// in the same order every time: the contact passes and the collision report take the pairs in
// this order, so a search that lists them in any other order changes the game. The order is
// pinned by a fingerprint of each scene's list as the search has always produced it.

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/softbody/SpatialHash.h"

namespace jw::softbody {
namespace {

// Positions from a fixed generator of our own, so a scene is the same with any standard library.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : _s(seed) {}
    float Next() {  // in [0, 1)
        _s = _s * 1664525u + 1013904223u;
        return static_cast<float>(_s >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint32_t _s;
};

struct Scene {
    std::vector<glm::vec4> pos;
    std::vector<float> radius;
    std::vector<std::int32_t> group;
    float cellSize = 0.0f, margin = 0.0f;
};

// Bodies of `perBody` particles around centres spread over `spread` metres (each body's particles
// listed together, as the solver lists them), radii 0.04 to 0.06; every `far`-th body moved
// `farAway` metres off along each axis.
Scene MakeScene(int bodies, int perBody, float spread, float margin, std::uint32_t seed, int far = 0,
                float farAway = 0.0f) {
    Lcg rng(seed);
    Scene s;
    s.margin = margin;
    s.cellSize = 2.0f * 0.06f + margin;
    for (int b = 0; b < bodies; ++b) {
        glm::vec3 centre(rng.Next() * spread, rng.Next() * spread, rng.Next() * spread);
        if (far && b % far == 0) centre += glm::vec3(farAway);
        for (int i = 0; i < perBody; ++i) {
            const glm::vec3 offset(rng.Next() - 0.5f, rng.Next() - 0.5f, rng.Next() - 0.5f);
            s.pos.emplace_back(centre + 0.3f * offset, 0.0f);
            s.radius.push_back(0.04f + 0.02f * rng.Next());
            s.group.push_back(7 * b + 1);
        }
    }
    return s;
}

std::vector<ParticlePair> Search(SpatialHash& hash, const Scene& s, WorkerPool* pool = nullptr,
                                 const std::uint32_t* ids = nullptr, const std::int32_t* groups = nullptr,
                                 std::size_t count = 0) {
    PairQuery q;
    q.positions = s.pos.data();
    q.radius = s.radius.data();
    q.groups = ids ? groups : s.group.data();
    q.ids = ids;
    q.count = ids ? count : s.pos.size();
    q.cellSize = s.cellSize;
    q.margin = s.margin;
    const std::span<const ParticlePair> found = hash.FindPairs(q, pool);
    return {found.begin(), found.end()};
}

std::uint64_t Fingerprint(const std::vector<ParticlePair>& pairs) {
    std::uint64_t h = 1469598103934665603ull;
    for (const ParticlePair& p : pairs) {
        h = (h ^ p.a) * 1099511628211ull;
        h = (h ^ p.b) * 1099511628211ull;
    }
    return h;
}

// Every pair within reach, each once, and nothing else.
void ExpectExactlyThePairsWithinReach(const Scene& s, const std::vector<ParticlePair>& pairs) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> found;
    for (const ParticlePair& p : pairs) {
        ASSERT_NE(s.group[p.a], s.group[p.b]);
        ASSERT_TRUE(found.emplace(std::min(p.a, p.b), std::max(p.a, p.b)).second) << p.a << "-" << p.b << " twice";
    }
    std::size_t expected = 0;
    for (std::uint32_t a = 0; a < s.pos.size(); ++a) {
        for (std::uint32_t b = a + 1; b < s.pos.size(); ++b) {
            if (s.group[a] == s.group[b]) continue;
            const glm::vec3 d(s.pos[a] - s.pos[b]);
            const float reach = s.radius[a] + s.margin + s.radius[b];
            if (glm::dot(d, d) >= reach * reach) continue;
            ++expected;
            ASSERT_TRUE(found.count({a, b})) << a << "-" << b << " missing";
        }
    }
    EXPECT_EQ(found.size(), expected);
}

struct Case {
    const char* name;
    Scene scene;
    std::size_t pairs;
    std::uint64_t fingerprint;
};

std::vector<Case> Cases() {
    return {
        // A packed pile on the dense grid, with the wide skin's margin and with a narrow one.
        {"pile", MakeScene(40, 60, 1.2f, 0.19f, 1), 150099, 0x336323af5d467260ull},
        {"pile_narrow", MakeScene(40, 60, 1.2f, 0.01f, 2), 7057, 0x08a56038dd0fefa6ull},
        // Bodies far apart: a grid over their bounds would be mostly empty, so it is coarsened
        // (a few bodies 14 m off) or the buckets are used (40 m off).
        {"coarsened", MakeScene(30, 40, 1.0f, 0.19f, 3, 10, 14.0f), 40243, 0x029ae8829cc2fe91ull},
        {"hashed", MakeScene(30, 40, 1.0f, 0.19f, 4, 3, 40.0f), 30335, 0x934f8019efa78f64ull},
    };
}

TEST(SpatialHash, FindsEveryPairWithinReachOnceInTheOrderItAlwaysHas) {
    SpatialHash hash;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<ParticlePair> pairs = Search(hash, c.scene);
        ExpectExactlyThePairsWithinReach(c.scene, pairs);
        EXPECT_EQ(pairs.size(), c.pairs);
        EXPECT_EQ(Fingerprint(pairs), c.fingerprint);
        // Searched again with the buffers grown, and with the grid swept on threads: the same list.
        EXPECT_EQ(Fingerprint(Search(hash, c.scene)), Fingerprint(pairs));
        for (int threads : {1, 2, 4}) {
            WorkerPool pool(threads);
            EXPECT_EQ(Fingerprint(Search(hash, c.scene, &pool)), Fingerprint(pairs)) << threads << " threads";
        }
    }
}

// Each instruction set the sweep is built for (packing a vector's hits, or picking them out one by
// one) lists the same pairs in the same order.
TEST(SpatialHash, EveryInstructionSetListsTheSamePairs) {
    SpatialHash hash;
    for (const Case& c : Cases()) {
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(testing::Message() << c.name << " on " << hwy::TargetName(target));
            hwy::SetSupportedTargetsForTest(target);
            const std::vector<ParticlePair> pairs = Search(hash, c.scene);
            EXPECT_EQ(pairs.size(), c.pairs);
            EXPECT_EQ(Fingerprint(pairs), c.fingerprint);
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

// Searching some of the particles by id lists the pairs a search of a copy of just those
// particles lists, in the same order, by id.
TEST(SpatialHash, SearchByIdListsWhatASearchOfACopyLists) {
    SpatialHash hash;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Scene& s = c.scene;
        Scene copy = s;
        copy.pos.clear();
        copy.radius.clear();
        copy.group.clear();
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < s.pos.size(); ++i) {
            if (i % 5 == 2 || i % 7 == 0) continue;
            ids.push_back(i);
            copy.pos.push_back(s.pos[i]);
            copy.radius.push_back(s.radius[i]);
            copy.group.push_back(s.group[i]);
        }
        std::vector<ParticlePair> expected = Search(hash, copy);
        for (ParticlePair& p : expected) p = {ids[p.a], ids[p.b]};
        const std::vector<ParticlePair> byId = Search(hash, s, nullptr, ids.data(), copy.group.data(), ids.size());
        ASSERT_EQ(byId.size(), expected.size());
        EXPECT_EQ(Fingerprint(byId), Fingerprint(expected));
    }
}

// A body crushed to a point puts all its particles in one cell: the search still lists only the
// pairs with the one particle of another body beside it, without room for every pair in the cell.
TEST(SpatialHash, ABodyCrushedToAPointIsSearchedInLinearRoom) {
    Scene s;
    s.margin = 0.01f;
    s.cellSize = 2.0f * 0.05f + s.margin;
    for (int i = 0; i < 20000; ++i) {
        s.pos.emplace_back(1.0f, 2.0f, 3.0f, 0.0f);
        s.radius.push_back(0.05f);
        s.group.push_back(1);
    }
    s.pos.emplace_back(1.05f, 2.0f, 3.0f, 0.0f);
    s.radius.push_back(0.05f);
    s.group.push_back(2);
    SpatialHash hash;
    const std::vector<ParticlePair> pairs = Search(hash, s);
    ASSERT_EQ(pairs.size(), 20000u);
    for (std::uint32_t i = 0; i < pairs.size(); ++i) {
        ASSERT_EQ(pairs[i].a, i);
        ASSERT_EQ(pairs[i].b, 20000u);
    }
}

}  // namespace
}  // namespace jw::softbody

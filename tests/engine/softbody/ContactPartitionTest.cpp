// The contact partition: every pair a pass solves is in exactly one group, in list order inside
// it; groups solved side by side never share a particle; the cuts share the pairs out and never
// cut across gravity; a new pick keeps the list's cells.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/softbody/ContactPartition.h"

namespace jw::softbody {
namespace {

using Phase = ContactPartition::Phase;

// Bodies of particles scattered over a floor 2 m wide and 1 m high, and every pair of particles
// of different bodies within 0.15 of each other, in particle order as a neighbour search gives
// them. `up` is the axis the pile stands along.
struct Pile {
    std::vector<glm::vec4> pos;
    std::vector<ParticlePair> pairs;
    std::vector<float> reach, friction;
    std::vector<std::uint32_t> solved;

    Pile(int up, std::mt19937& rng) {
        std::uniform_real_distribution<float> across(-1.0f, 1.0f), height(0.0f, 1.0f), offset(-0.1f, 0.1f);
        std::vector<int> body;
        for (int b = 0; b < 150; ++b) {
            glm::vec3 centre(across(rng), across(rng), across(rng));
            centre[up] = height(rng);
            for (int i = 0; i < 12; ++i) {
                pos.emplace_back(centre + glm::vec3(offset(rng), offset(rng), offset(rng)), 0.0f);
                body.push_back(b);
            }
        }
        for (std::uint32_t a = 0; a < pos.size(); ++a) {
            for (std::uint32_t b = a + 1; b < pos.size(); ++b) {
                const glm::vec3 d = glm::vec3(pos[a]) - glm::vec3(pos[b]);
                if (body[a] == body[b] || glm::dot(d, d) >= 0.15f * 0.15f) continue;
                pairs.push_back({a, b});
                reach.push_back(0.1f);
                friction.push_back(0.001f * static_cast<float>(pairs.size()));  // tells the pairs apart
            }
        }
        for (std::uint32_t k = 0; k < pairs.size(); k += 3) solved.push_back(k);
    }
    PairView View(bool all) const { return {pairs, reach, friction, solved, all}; }
};

// The list position of every entry of every group, by group.
std::vector<std::vector<std::size_t>> Groups(const ContactPartition& part, const Pile& pile) {
    std::map<float, std::size_t> at;
    for (std::size_t k = 0; k < pile.friction.size(); ++k) at[pile.friction[k]] = k;
    std::vector<std::vector<std::size_t>> groups(ContactPartition::kGroups);
    for (std::size_t g = 0; g < ContactPartition::kGroups; ++g) {
        for (const ContactEntry& e : part.Group(g)) {
            const std::size_t k = at.at(e.friction);
            EXPECT_EQ(e.a, pile.pairs[k].a);
            EXPECT_EQ(e.b, pile.pairs[k].b);
            groups[g].push_back(k);
        }
    }
    return groups;
}

TEST(ContactPartition, EveryPairOnceInListOrderAndGroupsSideBySideShareNoParticle) {
    std::mt19937 rng(7);
    for (int up : {1, 0}) {
        const Pile pile(up, rng);
        for (bool all : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "up " << up << (all ? ", all pairs" : ", picked pairs"));
            ContactPartition part;
            part.Build(pile.View(all), pile.pos, up, true);
            const auto groups = Groups(part, pile);
            std::vector<std::size_t> seen;
            for (const auto& g : groups) {
                EXPECT_TRUE(std::is_sorted(g.begin(), g.end()));
                seen.insert(seen.end(), g.begin(), g.end());
            }
            std::sort(seen.begin(), seen.end());
            std::vector<std::size_t> expected;
            for (std::size_t k = 0; k < pile.pairs.size(); ++k)
                if (all || k % 3 == 0) expected.push_back(k);
            EXPECT_EQ(seen, expected);
            for (Phase phase : {Phase::First, Phase::Second}) {
                std::map<std::uint32_t, std::size_t> owner;  // particle -> group
                for (std::size_t g = ContactPartition::GroupsBegin(phase); g < ContactPartition::GroupsEnd(phase);
                     ++g) {
                    for (std::size_t k : groups[g]) {
                        for (std::uint32_t i : {pile.pairs[k].a, pile.pairs[k].b}) {
                            const auto [it, fresh] = owner.emplace(i, g);
                            EXPECT_EQ(it->second, g) << "particle " << i << " in two groups of one phase";
                        }
                    }
                }
            }
            // Shared out: the first grid holds most pairs, none of its cells a large part of them,
            // and few are left for the pass to solve on one thread.
            const std::size_t total = seen.size(), first = part.PhaseSize(Phase::First);
            EXPECT_GT(first, total / 2);
            EXPECT_LT(part.PhaseSize(Phase::Rest), total / 10);
            for (std::size_t g = 0; g < ContactPartition::kFirstCells; ++g) EXPECT_LT(groups[g].size(), first / 4);
        }
    }
}

TEST(ContactPartition, PairsStraightAlongGravityAreNeverCut) {
    // Columns of particles stacked straight up the axis of gravity, each particle paired with the
    // one above it, scattered across it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> across(-1.0f, 1.0f);
    for (int up : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "up " << up);
        std::vector<glm::vec4> pos;
        std::vector<ParticlePair> pairs;
        for (int column = 0; column < 300; ++column) {
            glm::vec4 p(across(rng), across(rng), across(rng), 0.0f);
            for (int level = 0; level < 8; ++level) {
                p[up] = 0.1f * static_cast<float>(level);
                if (level > 0)
                    pairs.push_back(
                        {static_cast<std::uint32_t>(pos.size() - 1), static_cast<std::uint32_t>(pos.size())});
                pos.push_back(p);
            }
        }
        const std::vector<float> reach(pairs.size(), 0.1f), friction(pairs.size(), 0.5f);
        const PairView view{pairs, reach, friction, {}, true};
        ContactPartition part;
        part.Build(view, pos, up, true);
        EXPECT_EQ(part.PhaseSize(Phase::First), pairs.size());
        // Taken for another axis, gravity's cuts go straight through the columns.
        part.Build(view, pos, (up + 1) % 3, true);
        EXPECT_LT(part.PhaseSize(Phase::First), pairs.size() * 3 / 4);
    }
}

TEST(ContactPartition, ANewPickKeepsTheCellsOfItsList) {
    std::mt19937 rng(11);
    const Pile pile(1, rng);
    ContactPartition part;
    part.Build(pile.View(true), pile.pos, 1, true);
    std::vector<std::size_t> groupOf(pile.pairs.size());
    const auto groups = Groups(part, pile);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t k : groups[g]) groupOf[k] = g;
    // The particles have moved since the list was taken: the picked pairs stay in their groups.
    std::vector<glm::vec4> moved = pile.pos;
    for (glm::vec4& p : moved) p.x = -p.x;
    part.Build(pile.View(false), moved, 1, false);
    const auto picked = Groups(part, pile);
    for (std::size_t g = 0; g < picked.size(); ++g)
        for (std::size_t k : picked[g]) EXPECT_EQ(groupOf[k], g) << "pair " << k;
    // A new list is cut again where its particles are now.
    part.Build(pile.View(false), moved, 1, true);
    const auto fresh = Groups(part, pile);
    std::size_t changed = 0;
    for (std::size_t g = 0; g < fresh.size(); ++g)
        for (std::size_t k : fresh[g]) changed += groupOf[k] != g;
    EXPECT_GT(changed, 0u);
}

}  // namespace
}  // namespace jw::softbody

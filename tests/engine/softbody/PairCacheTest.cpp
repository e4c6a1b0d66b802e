// The pair cache's rebuild policy, driven the way the solver drives it: however the lists are
// kept, no pair within reach may be missing when the passes read them, and particles that only
// jitter must not cost a neighbour search.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/softbody/PairCache.h"

namespace jw::softbody {
namespace {

constexpr float kRadius = 0.05f;
constexpr float kMargin = 0.01f;

// Bodies of a few particles each, scattered in a small box so that many come close and many do
// not (the broad phase has bodies to leave out).
struct Particles {
    std::vector<glm::vec4> pos;
    std::vector<float> radius, friction, invMass;
    std::vector<PairBody> bodies;

    Particles(int bodyCount, int perBody, std::mt19937& rng) {
        std::uniform_real_distribution<float> at(0.0f, 0.6f), offset(-0.08f, 0.08f);
        for (int b = 0; b < bodyCount; ++b) {
            const glm::vec3 centre(at(rng), at(rng), at(rng));
            PairBody body;
            body.first = static_cast<std::uint32_t>(pos.size());
            body.count = static_cast<std::uint32_t>(perBody);
            body.group = 10 * b + 3;  // any distinct numbers
            bodies.push_back(body);
            for (int i = 0; i < perBody; ++i) {
                pos.emplace_back(centre + glm::vec3(offset(rng), offset(rng), offset(rng)), 0.0f);
                radius.push_back(kRadius);
                friction.push_back(0.1f * static_cast<float>(b % 5));
                invMass.push_back(1.0f);
            }
        }
    }

    // Every particle by up to `step` in a random direction.
    void Move(float step, std::mt19937& rng) {
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (glm::vec4& p : pos) {
            glm::vec3 v(d(rng), d(rng), d(rng));
            const float len = glm::length(v);
            if (len > 1e-6f) p += glm::vec4(v * (step * d(rng) / len), 0.0f);
        }
    }

    PairInputs Inputs() {
        for (PairBody& b : bodies) {
            b.boxMin = glm::vec3(1e30f);
            b.boxMax = glm::vec3(-1e30f);
            for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
                b.boxMin = glm::min(b.boxMin, glm::vec3(pos[i]) - kRadius);
                b.boxMax = glm::max(b.boxMax, glm::vec3(pos[i]) + kRadius);
            }
        }
        bool allAwake = true;
        for (float w : invMass) allAwake = allAwake && w > 0.0f;
        return PairInputs{pos, radius, friction, invMass, bodies, allAwake};
    }

    std::uint32_t BodyOf(std::uint32_t i) const { return i / bodies[0].count; }
};

// How far the particles move in a step, each the way it is seen by the cache: between steps (as
// the settling or the game moves them; measured when the next step starts), in the first
// prediction (allowed for when the step starts), and in the solve of every substep (measured on
// the way through the probe, judged after each substep).
struct Motion {
    float between = 0.0f, travel = 0.0f, solve = 0.0f;
    int substeps = 1;
};

// One solver step as the solver drives the cache. `move(p, by)` moves the particles; `check`
// sees the cache right after each refresh.
template <class Move, class Check>
void Step(PairCache& cache, Particles& p, const Motion& m, Move&& move, Check&& check) {
    move(p, m.between);
    cache.BeginStep(p.bodies.size(), kRadius, kMargin);
    for (std::size_t k = 0; k < p.bodies.size(); ++k)
        cache.MeasureDrift(k, p.pos, p.bodies[k].first, p.bodies[k].count);
    cache.CheckStepTravel(m.travel);
    for (int sub = 0; sub < m.substeps; ++sub) {
        if (sub == 0) move(p, m.travel);
        cache.Refresh(p.Inputs(), sub == 0);
        check();
        move(p, m.solve);
        const DriftProbe probe = cache.Probe(p.pos.size());
        for (std::size_t k = 0; k < p.bodies.size(); ++k) {
            float wide2 = 0.0f, list2 = 0.0f;
            for (std::uint32_t i = p.bodies[k].first; i < p.bodies[k].first + p.bodies[k].count; ++i) {
                if (probe.wideFrom)
                    wide2 = std::max(wide2, glm::dot(glm::vec3(p.pos[i] - probe.wideFrom[i]),
                                                     glm::vec3(p.pos[i] - probe.wideFrom[i])));
                if (probe.listFrom)
                    list2 = std::max(list2, glm::dot(glm::vec3(p.pos[i] - probe.listFrom[i]),
                                                     glm::vec3(p.pos[i] - probe.listFrom[i])));
            }
            if (probe.wideFrom) probe.wide2[k] = wide2;
            if (probe.listFrom) probe.list2[k] = list2;
            // A list taken this substep starts from here, as each body's velocity update writes it.
            for (std::uint32_t i = p.bodies[k].first; i < p.bodies[k].first + p.bodies[k].count; ++i) {
                if (probe.wideTo) probe.wideTo[i] = p.pos[i];
                if (probe.listTo) probe.listTo[i] = p.pos[i];
            }
        }
        cache.EndSubstep();
    }
}

// Random moves.
template <class Check> void Step(PairCache& cache, Particles& p, const Motion& m, std::mt19937& rng, Check&& check) {
    Step(
        cache, p, m, [&](Particles& q, float by) { q.Move(by, rng); }, check);
}

// The narrow list as it must be: every pair of particles of different bodies within reach (radii
// plus margin, less `slack`) is in it, with its reach and friction, and the passes solve exactly
// the pairs that can move. A list is anchored where the substep that took it leaves the
// particles, so what that substep's solve moved them goes uncounted; the margin is there to cover
// it, and `slack` is what it cannot cover in these tests: twice the largest such move.
void ExpectListSound(const PairCache& cache, const Particles& p, float slack) {
    const PairView view = cache.view();
    std::set<std::pair<std::uint32_t, std::uint32_t>> listed;
    std::vector<std::uint32_t> movable;
    for (std::size_t k = 0; k < view.pairs.size(); ++k) {
        const ParticlePair pr = view.pairs[k];
        listed.emplace(std::min(pr.a, pr.b), std::max(pr.a, pr.b));
        ASSERT_NE(p.BodyOf(pr.a), p.BodyOf(pr.b));
        ASSERT_EQ(view.reach[k], p.radius[pr.a] + p.radius[pr.b]);
        ASSERT_EQ(view.friction[k], 0.5f * (p.friction[pr.a] + p.friction[pr.b]));
        if (p.invMass[pr.a] + p.invMass[pr.b] > 0.0f) movable.push_back(static_cast<std::uint32_t>(k));
    }
    if (view.solveAll) {
        ASSERT_EQ(movable.size(), view.pairs.size());
    } else {
        ASSERT_EQ(std::vector<std::uint32_t>(view.solved.begin(), view.solved.end()), movable);
    }
    for (std::uint32_t a = 0; a < p.pos.size(); ++a) {
        for (std::uint32_t b = a + 1; b < p.pos.size(); ++b) {
            if (p.BodyOf(a) == p.BodyOf(b)) continue;
            const float reach = p.radius[a] + p.radius[b] + kMargin - slack;
            const glm::vec3 d(p.pos[a] - p.pos[b]);
            if (glm::dot(d, d) < reach * reach) {
                ASSERT_TRUE(listed.count({a, b})) << a << "-" << b << " at " << std::sqrt(glm::dot(d, d));
            }
        }
    }
}

TEST(PairCache, ParticlesClosingHeadOnAreListedBeforeTheyTouch) {
    // Two particles of two bodies close on each other each way the cache sees motion, from
    // every start gap, so that each threshold is met at its least favourable point.
    const Motion cases[] = {
        {.travel = 0.8f * kRadius},
        {.travel = 0.3f * kRadius},
        {.between = 0.8f * kRadius},
        {.between = 0.6f * kRadius},
        {.solve = 0.2f * kRadius, .substeps = 3},
        {.solve = 0.45f * kRadius, .substeps = 4},
        {.between = 0.1f * kRadius, .travel = 0.2f * kRadius, .solve = 0.1f * kRadius, .substeps = 2},
        // Many small moves in one step: the narrow list runs out of skin long before the wide
        // one, within the step.
        {.solve = 0.05f * kRadius, .substeps = 40}};
    for (const Motion& m : cases) {
        SCOPED_TRACE(testing::Message() << "between " << m.between << " travel " << m.travel << " solve " << m.solve
                                        << " substeps " << m.substeps);
        for (float gap = 0.0f; gap < 5.0f * kRadius; gap += 0.02f * kRadius) {
            std::mt19937 rng(1);
            Particles p(2, 1, rng);
            p.pos[0] = glm::vec4(0.0f);
            p.pos[1] = glm::vec4(2.0f * kRadius + gap, 0.0f, 0.0f, 0.0f);
            const auto close = [](Particles& q, float by) {
                q.pos[0].x += by;
                q.pos[1].x -= by;
            };
            PairCache cache;
            while (p.pos[1].x - p.pos[0].x > kRadius) {
                Step(cache, p, m, close, [&] { ExpectListSound(cache, p, 2.0f * m.solve); });
                if (testing::Test::HasFatalFailure()) {
                    ADD_FAILURE() << "start gap " << gap;
                    return;
                }
            }
        }
    }
}

TEST(PairCache, ManyWanderingBodiesNeverMissAPairWithinReach) {
    // From a pile that jitters in place to particles that cross the narrow and the wide skin
    // within a step or two; the slower ones must not search on every step. Half the bodies are
    // asleep in the last case: the passes solve only the pairs that can move.
    const struct {
        float travel, solve;
        int substeps;
        bool halfAsleep;
        std::uint64_t maxSearches;
    } cases[] = {{0.1f * kRadius, 0.05f * kRadius, 1, false, 10},
                 {0.4f * kRadius, 0.2f * kRadius, 1, false, 100},
                 {1.0f * kRadius, 0.5f * kRadius, 1, false, 200},
                 {0.2f * kRadius, 0.2f * kRadius, 3, true, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "travel " << c.travel << " substeps " << c.substeps);
        std::mt19937 rng(7);
        Particles p(12, 8, rng);
        if (c.halfAsleep) std::fill(p.invMass.begin(), p.invMass.begin() + 48, 0.0f);
        PairCache cache;
        const Motion m{.travel = c.travel, .solve = c.solve, .substeps = c.substeps};
        for (int s = 0; s < 200; ++s) {
            Step(cache, p, m, rng, [&] { ExpectListSound(cache, p, 2.0f * c.solve); });
            if (testing::Test::HasFatalFailure()) return;
        }
        EXPECT_LE(cache.searches(), c.maxSearches);
        EXPECT_GT(cache.searches(), 1u);
    }
}

// The broad phase tests each particle against its body's neighbours four at a time where there
// are vectors and one at a time where there are none: on every instruction set it is built for,
// bodies that cross the wide skin within a step or two still miss no pair.
TEST(PairCache, EveryInstructionSetNeverMissesAPairWithinReach) {
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        std::mt19937 rng(11);
        Particles p(12, 8, rng);
        PairCache cache;
        const Motion m{.travel = 1.0f * kRadius, .solve = 0.5f * kRadius, .substeps = 1};
        for (int s = 0; s < 60 && !testing::Test::HasFatalFailure(); ++s)
            Step(cache, p, m, rng, [&] { ExpectListSound(cache, p, 2.0f * m.solve); });
        EXPECT_GT(cache.searches(), 10u);
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(PairCache, JitterInPlaceKeepsTheFirstSearch) {
    std::mt19937 rng(3);
    Particles p(12, 8, rng);
    const std::vector<glm::vec4> rest = p.pos;
    PairCache cache;
    for (int s = 0; s < 300; ++s) {
        // A loaded pile: each particle is pushed off its place and back within the step.
        Step(cache, p, {.travel = 0.02f * kRadius, .solve = 0.02f * kRadius}, rng, [] {});
        if (s % 2) p.pos = rest;
    }
    EXPECT_EQ(cache.searches(), 1u);
}

TEST(PairCache, NewFrictionIsFilteredInWithoutASearch) {
    std::mt19937 rng(5);
    Particles p(12, 8, rng);
    PairCache cache;
    Step(cache, p, {}, rng, [] {});
    ASSERT_FALSE(cache.view().pairs.empty());
    for (float& f : p.friction) f = 0.75f;
    cache.InvalidateList();
    Step(cache, p, {}, rng, [&] {
        for (float f : cache.view().friction) EXPECT_EQ(f, 0.75f);
    });
    EXPECT_EQ(cache.searches(), 1u);
    // A removed body leaves the particle indices stale: nothing is solved until the next search.
    cache.Clear();
    EXPECT_TRUE(cache.view().pairs.empty());
    EXPECT_FALSE(cache.valid());
    Step(cache, p, {}, rng, [] {});
    EXPECT_EQ(cache.searches(), 2u);
}

}  // namespace
}  // namespace jw::softbody

// A long run outside the default set: level after level cloned from the rig's level, thousands of
// random drops that pile up and merge on the real solver, in the throwing mechanics (so merged
// letters hop as rigid bodies and land soft again). Nothing may crash, no particle or transform
// may turn NaN, no letter may be left unable to merge, and once a level is removed the scene must
// hold exactly what it held after the first removal, with memory flat after warm-up. Prints its
// figures as key=value lines.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LetterRig.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"

namespace jw::game::test {
namespace {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool Finite(const glm::vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(Soak, ThousandsOfDropsAndMergesOverManyLevels) {
    constexpr int kLevels = 20;
    constexpr float kLevelSeconds = 12.0f;
    constexpr int kMaxLive = 40;
    RigOptions o;
    o.mechanics = Mechanic::Sling;
    o.goalWord = "QUIZ";
    o.moveCount = 1000;
    o.spawnSequence = "ABCD";
    LetterRig rig(o);
    const std::size_t errorsAtStart = CaughtErrorCount();
    GameObject& original = rig.Find("Level");
    original.SetActive(false);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-2.5f, 2.5f);
    std::uniform_int_distribution<int> grade(0, 3);
    int drops = 0, merges = 0, nanFrames = 0, stuckLetters = 0;
    std::size_t objectsAfterFirst = 0, liveAfterFirst = 0;
    long rssWarm = 0;
    int leakedLevels = 0;

    for (int level = 0; level < kLevels; ++level) {
        GameObject& clone = Instantiate(original, nullptr);
        clone.SetActive(true);
        Level& levelComponent = *clone.GetComponent<Level>();
        levelComponent.Init(rig.spawner());
        float untilDrop = 0.0f;
        for (float t = 0.0f; t < kLevelSeconds; t += 0.02f) {
            untilDrop -= 0.02f;
            const std::size_t live = rig.Spawned().size();
            if (untilDrop <= 0.0f && live < kMaxLive) {
                rig.Spawn(static_cast<char>('A' + grade(random)), {x(random), 6.0f, 0.0f});
                ++drops;
                untilDrop = 0.08f;
            }
            const std::size_t beforeStep = rig.Spawned().size();
            rig.Run(0.02f);
            // A merge takes two letters out of the list and puts one in.
            if (rig.Spawned().size() + 1 == beforeStep) ++merges;
            bool finite = true;
            for (const glm::vec4& p : rig.solver().solver().positions()) finite = finite && Finite(p);
            for (const glm::vec4& v : rig.solver().solver().velocities()) finite = finite && Finite(v);
            for (JellyLetter* l : rig.LettersInScene()) finite = finite && Finite(l->transform().position());
            if (!finite) ++nanFrames;
        }
        // No more drops: what still may not merge once the merges under way are done has lost
        // its permission for good, and would lie beside an equal letter for ever.
        rig.Run(1.2f);
        std::vector<Ref<JellyLetter>> barred;
        for (JellyLetter* l : rig.LettersInScene())
            if (!l->IsEnablrToCollide() && !l->IsDestroying()) barred.emplace_back(l);
        rig.Run(0.2f);
        for (const Ref<JellyLetter>& l : barred)
            if (l && !l->IsDestroying() && !l->IsEnablrToCollide()) ++stuckLetters;
        // The level goes as the level manager removes it: its letters, then its object.
        rig.spawner().DiactivateMove();
        rig.spawner().ClearLetters();
        Destroy(&clone);
        // Long enough for the last merge's burst (2 s) and trigger sphere (1 s) to go as well.
        rig.Run(2.5f);
        const std::size_t objects = rig.scene().objectCount();
        const std::size_t live = ObjectTable::Instance().LiveCount();
        if (level == 0) {
            objectsAfterFirst = objects;
            liveAfterFirst = live;
        } else if (objects != objectsAfterFirst || live != liveAfterFirst) {
            ++leakedLevels;
            std::printf("soak level=%d objects=%zu live=%zu\n", level, objects, live);
        }
        if (level == 2) rssWarm = ResidentKilobytes();
    }
    const long rssEnd = ResidentKilobytes();
    std::printf(
        "soak levels=%d drops=%d merges=%d nan_frames=%d stuck_letters=%d leaked_levels=%d objects=%zu "
        "live=%zu rss_warm_kb=%ld rss_end_kb=%ld rss_growth_kb=%ld errors=%zu\n",
        kLevels, drops, merges, nanFrames, stuckLetters, leakedLevels, objectsAfterFirst, liveAfterFirst, rssWarm,
        rssEnd, rssEnd - rssWarm, CaughtErrorCount());
    EXPECT_GT(drops, 1000);
    EXPECT_GT(merges, 100);
    EXPECT_EQ(nanFrames, 0);
    EXPECT_EQ(stuckLetters, 0) << "letters that lost their merge permission for good";
    EXPECT_EQ(leakedLevels, 0);
    EXPECT_EQ(CaughtErrorCount(), errorsAtStart);
    EXPECT_LT(rssEnd - rssWarm, 16 * 1024) << "memory flat after warm-up";
}

}  // namespace
}  // namespace jw::game::test
